/*
 * Registers the program with the desktop by writing files under the user's XDG folders: a MIME
 * type for worksheets, default handlers in mimeapps.list, a hidden desktop entry with its icons,
 * and menu entries with a menu file and a directory file. The folders come from the XDG
 * environment variables or their home-based fallbacks, and every path is derived from m_folders.
 * associate writes the type and the defaults before the entry, while removeAssociation undoes each
 * part. The icons go only once neither the entry nor the menu file remains. Files are replaced
 * through QSaveFile, and the string work is done by the static ExecValue, EditDefault and
 * WindowEntryName.
 */
#include "platform/qt/XdgDesktop.h"

#include "platform/qt/ProgramIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace platform {

namespace {

// How long update-mime-database may run.
constexpr int ToolTimeoutMs = 60000;

QString fromEnvironment(const char* name, const QString& fallback)
{
    // An unset variable reads as an empty string, which is not absolute, so it falls back as well.
    const QString value = qEnvironmentVariable(name);
    // Relative paths are invalid in these variables and are ignored.
    return QDir::isAbsolutePath(value) ? value : fallback;
}

/// A value as a key-file string: backslashes and control characters escaped.
QString keyFileString(const QString& value)
{
    QString escaped;
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += ch;
        }
    }
    // Only a leading space is escaped, as \s; key-file readers drop whitespace at the start of a
    // value.
    if (escaped.startsWith(u' '))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

/// One argument of an Exec line: quoted when it holds a reserved character, with the
/// characters special inside quotes escaped; a percent sign doubled.
QString execArgument(const QString& arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so that it survives as a word of its own.
    bool quote = arg.isEmpty();
    for (const QChar ch : arg)
        quote = quote || reserved.contains(ch);
    QString out;
    for (const QChar ch : arg) {
        // Percent signs are doubled whether the argument is quoted or not, since % starts a field
        // code: "50%" becomes "50%%".
        if (ch == u'%')
            out += u'%';
        else if (quote && (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\'))
            out += u'\\';
        out += ch;
    }
    return quote ? u'"' + out + u'"' : out;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first; QSaveFile writes a temporary file and commit renames it
    // over the target, so a failed write leaves the old file in place.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool writeText(const QString& path, const QString& text)
{
    return writeBytes(path, text.toUtf8());
}

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty text and an unreadable one as nullopt, so setDefault can
    // create mimeapps.list but never overwrites one it could not read.
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

/// The Icon line of every entry the program writes.
QString iconLine()
{
    return QStringLiteral("Icon=") + QString::fromUtf16(ProgramIconName) + u'\n';
}

QString xmlText(const QString& text)
{
    return text.toHtmlEscaped();
}

QString keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // A line without '=' yields an empty key, which matches no non-empty type.
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QStringList listOf(const QString& line)
{
    // Without '=', indexOf gives -1 and the whole line is read; "a.desktop;;b.desktop;" yields
    // a.desktop and b.desktop.
    return line.mid(line.indexOf(u'=') + 1).trimmed().split(u';', Qt::SkipEmptyParts);
}

constexpr char16_t DefaultsGroup[] = u"[Default Applications]";

} // namespace

XdgDesktop::Folders XdgDesktop::EnvironmentFolders()
{
    Folders f;
    const QString home = QDir::homePath();
    f.dataHome = fromEnvironment("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    f.configHome = fromEnvironment("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    // Relative entries are dropped; when none are left, the two standard system folders are used.
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            f.dataDirs.append(dir);
    if (f.dataDirs.isEmpty())
        f.dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    f.menuPrefix = qEnvironmentVariable("XDG_MENU_PREFIX");
    return f;
}

XdgDesktop::XdgDesktop()
    : XdgDesktop(EnvironmentFolders(), QCoreApplication::applicationFilePath())
{
}

XdgDesktop::XdgDesktop(Folders folders, QString program)
    : m_folders(std::move(folders))
    , m_program(std::move(program))
{
}

QString XdgDesktop::applicationsFolder() const
{
    return m_folders.dataHome + QStringLiteral("/applications");
}

QString XdgDesktop::mimeFolder() const
{
    return m_folders.dataHome + QStringLiteral("/mime");
}

QString XdgDesktop::mimeappsPath() const
{
    return m_folders.configHome + QStringLiteral("/mimeapps.list");
}

QString XdgDesktop::entryPath() const
{
    return applicationsFolder() + u'/' + QString::fromUtf16(EntryId);
}

QString XdgDesktop::launcherPath() const
{
    return m_folders.dataHome + QStringLiteral("/mavix/bin/mavix");
}

QString XdgDesktop::iconPath(int size) const
{
    const QString name = QString::fromUtf16(ProgramIconName);
    const QString folder = m_folders.dataHome + QStringLiteral("/icons/hicolor/");
    // Size 0 is the scalable SVG; 48 gives hicolor/48x48/apps/<name>.png.
    return size == 0
        ? folder + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg")
        : folder + QStringLiteral("%1x%1/apps/").arg(size) + name + QStringLiteral(".png");
}

bool XdgDesktop::installIcon() const
{
    // Every listed size plus the scalable icon (0), stopping at the first that cannot be read or
    // written.
    QList<int> sizes(std::begin(ProgramIconSizes), std::end(ProgramIconSizes));
    sizes.append(0);
    for (const int size : sizes) {
        QFile icon(ProgramIconResource(size));
        if (!icon.open(QIODevice::ReadOnly) || !writeBytes(iconPath(size), icon.readAll()))
            return false;
    }
    return true;
}

void XdgDesktop::removeIconWhenUnused() const
{
    // The hidden entry and the menu share the icons, so they stay while either exists; only the
    // unprefixed menu file is checked.
    if (QFileInfo::exists(entryPath()) || QFileInfo::exists(menuFilePaths().first()))
        return;
    QFile::remove(iconPath(0));
    for (const int size : ProgramIconSizes)
        QFile::remove(iconPath(size));
}

QStringList XdgDesktop::menuFilePaths() const
{
    // The menu specification's merge folder, and the one of the prefixed menu file that
    // some desktops read instead.
    const QString menus = m_folders.configHome + QStringLiteral("/menus/");
    const QString file = QStringLiteral("applications-merged/Mavix.menu");
    QStringList paths{menus + file};
    // With a prefix such as "gnome-" the second path is menus/gnome-applications-merged/ and the
    // same file name.
    if (!m_folders.menuPrefix.isEmpty())
        paths.append(menus + m_folders.menuPrefix + file);
    return paths;
}

QString XdgDesktop::directoryFilePath() const
{
    return m_folders.dataHome + QStringLiteral("/desktop-directories/Mavix.directory");
}

QString XdgDesktop::ExecValue(const QString& program, const QStringList& arguments)
{
    QStringList words{execArgument(program)};
    for (const QString& arg : arguments)
        words.append(execArgument(arg));
    // The whole line is escaped again as a key-file string: the argument a\b is quoted as "a\\b"
    // and stored as "a\\\\b".
    return keyFileString(words.join(u' '));
}

QString XdgDesktop::WindowEntryName(const Folders& folders, const QString& installedId)
{
    // The installed id is used when its desktop file exists in the user's or a system data folder;
    // otherwise the program's own entry id without its 8-character suffix.
    for (const QString& data : QStringList{folders.dataHome} + folders.dataDirs)
        if (QFileInfo::exists(data + QStringLiteral("/applications/") + installedId
                              + QStringLiteral(".desktop")))
            return installedId;
    QString own = QString::fromUtf16(EntryId);
    own.chop(8); // ".desktop"
    return own;
}

QString XdgDesktop::EditDefault(const QString& text, const QString& type, const QString& desktopId,
                                bool add)
{
    QStringList lines;
    // Empty text gives no lines at all, rather than one empty line.
    if (!text.isEmpty())
        lines = text.split(u'\n');
    // Dropping the empty piece after a final newline lets the join below give back unchanged text
    // exactly, which setDefault relies on to skip writing.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    const QString group = QString::fromUtf16(DefaultsGroup);
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (lines[i].trimmed() == group)
            start = i;
    if (start < 0) {
        if (!add)
            return text;
        // A blank line separates the new group from earlier content.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(group);
        start = lines.size() - 1;
    }
    bool placed = false;
    // Only the group's own lines are edited, up to the next header; comments and other keys are
    // skipped.
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].trimmed().startsWith(u'[');) {
        if (lines[i].trimmed().startsWith(u'#') || keyOf(lines[i]) != type) {
            ++i;
            continue;
        }
        QStringList ids = listOf(lines[i]);
        // When removing, lines that do not list the id stay untouched.
        if (!add && !ids.contains(desktopId)) {
            ++i;
            continue;
        }
        // The id is removed from every matching line and put back once, first on the first one, so
        // it becomes the preferred handler without duplicates.
        ids.removeAll(desktopId);
        if (add && !placed) {
            ids.prepend(desktopId);
            placed = true;
        }
        if (ids.isEmpty()) {
            // A line left with no ids is deleted, and i stays because the next line moves into its
            // place.
            lines.removeAt(i);
            continue;
        }
        // Example: "type=a.desktop;b.desktop" with c.desktop added becomes
        // "type=c.desktop;a.desktop;b.desktop;".
        lines[i] = type + u'=' + ids.join(u';') + u';';
        ++i;
    }
    if (add && !placed) {
        // After the group's last line that is not blank.
        qsizetype at = start + 1;
        for (qsizetype i = start + 1; i < lines.size() && !lines[i].trimmed().startsWith(u'['); ++i)
            if (!lines[i].trimmed().isEmpty())
                at = i + 1;
        lines.insert(at, type + u'=' + desktopId + u';');
    }
    return lines.join(u'\n') + u'\n';
}

bool XdgDesktop::updateMimeDatabase() const
{
    QProcess tool;
    tool.start(QStringLiteral("update-mime-database"), {mimeFolder()});
    // Success needs the tool to finish within the timeout, exit normally and return 0; a tool that
    // cannot start fails waitForFinished.
    return tool.waitForFinished(ToolTimeoutMs) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
}

bool XdgDesktop::registerWorksheetType(const QString& description)
{
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"")
        + QString::fromUtf16(WorksheetType) + QStringLiteral("\">\n    <comment>")
        + xmlText(description)
        + QStringLiteral("</comment>\n    <glob pattern=\"*.mvx\"/>\n  </mime-type>\n"
                         "</mime-info>\n");
    return writeText(mimeFolder() + QStringLiteral("/packages/x-mavix.xml"), xml)
        && updateMimeDatabase();
}

bool XdgDesktop::setDefault(const QString& type, bool add)
{
    const std::optional<QString> text = readText(mimeappsPath());
    if (!text)
        return false;
    const QString edited = EditDefault(*text, type, QString::fromUtf16(EntryId), add);
    // Unchanged text is not written: removing from a missing file returns "" unchanged, so no file
    // is created.
    return edited == *text || writeText(mimeappsPath(), edited);
}

QStringList XdgDesktop::defaultTypes() const
{
    QStringList types;
    const QString text = readText(mimeappsPath()).value_or(QString());
    const QString group = QString::fromUtf16(DefaultsGroup);
    bool inGroup = false;
    // Each header line switches inGroup; only lines inside the defaults group that list the entry
    // id give a type.
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().startsWith(u'['))
            inGroup = line.trimmed() == group;
        else if (inGroup && listOf(line).contains(QString::fromUtf16(EntryId)))
            types.append(keyOf(line));
    }
    return types;
}

QString XdgDesktop::launcher(const QString& program) const
{
    // The old link goes first, since QFile::link does not overwrite an existing file.
    removeLauncher();
    const QString link = launcherPath();
    // The link replaces only a program path that Exec would have to quote or escape (one with a
    // space, say), and only when the link's own path needs neither.
    if (ExecValue(program, {}) == program || ExecValue(link, {}) != link)
        return program;
    // Without the link the entry still serves the desktops that read it whole.
    if (!QDir().mkpath(QFileInfo(link).absolutePath()) || !QFile::link(program, link))
        return program;
    return link;
}

void XdgDesktop::removeLauncher() const
{
    const QFileInfo link(launcherPath());
    // Anything there but the program's own link is left alone.
    if (!link.isSymLink() || !QFile::remove(link.filePath()))
        return;
    const QString bin = link.absolutePath();
    // rmdir removes only empty folders, so bin goes only when empty, and its parent only when that
    // is empty too.
    if (QDir().rmdir(bin))
        QDir().rmdir(QFileInfo(bin).absolutePath());
}

bool XdgDesktop::writeEntry(const QString& program)
{
    QString types;
    // Types this program is already the default for stay in MimeType, and the workbook type is
    // always added.
    for (const QString& type : defaultTypes())
        types += type + u';';
    if (!types.contains(QString::fromUtf16(WorkbookType)))
        types += QString::fromUtf16(WorkbookType) + u';';
    // %f passes one file; NoDisplay keeps the entry out of menus.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Mavix\nExec=")
        + ExecValue(launcher(program), {}) + QStringLiteral(" %f\nMimeType=") + types + u'\n'
        + iconLine() + QStringLiteral("NoDisplay=true\nTerminal=false\n");
    // The entry is written only after every icon is in place.
    return installIcon() && writeText(entryPath(), entry);
}

bool XdgDesktop::associate(const Association& a)
{
    // Any failing step stops before the entry is written.
    if (a.mvx
        && !(registerWorksheetType(a.description)
             && setDefault(QString::fromUtf16(WorksheetType), true)))
        return false;
    if (a.csv && !setDefault(QString::fromUtf16(CsvType), true))
        return false;
    return writeEntry(a.program);
}

void XdgDesktop::removeAssociation()
{
    // The database is rebuilt only when the package file was actually removed.
    if (QFile::remove(mimeFolder() + QStringLiteral("/packages/x-mavix.xml")))
        updateMimeDatabase();
    // Results are ignored, so every later step runs regardless.
    setDefault(QString::fromUtf16(WorksheetType), false);
    // Another program made the default since: it is left as it is.
    setDefault(QString::fromUtf16(CsvType), false);
    QFile::remove(entryPath());
    removeLauncher();
    removeIconWhenUnused();
}

std::optional<QString> XdgDesktop::openWithDefault(const QString& path,
                                                   const QString& workingFolder)
{
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({path});
    opener.setWorkingDirectory(workingFolder);
    if (opener.startDetached())
        return std::nullopt;
    // The QProcess error number and its message, for example "0:" followed by the message when the
    // program could not start.
    return QString::number(int(opener.error())) + u':' + opener.errorString();
}

QString XdgDesktop::menuFolder() const
{
    return applicationsFolder() + QStringLiteral("/Mavix");
}

bool XdgDesktop::createMenuEntry(const QString& folder, const QString& name, const QString& program,
                                 const QStringList& arguments, const QString& workingFolder)
{
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=")
        + keyFileString(name) + QStringLiteral("\nExec=") + ExecValue(program, arguments)
        + QStringLiteral("\nPath=") + keyFileString(workingFolder) + u'\n' + iconLine()
        + QStringLiteral("Terminal=false\n");
    // The menu file is written last, listing every entry then in the folder, the new one included.
    return installIcon() && writeText(folder + u'/' + name + QStringLiteral(".desktop"), entry)
        && writeText(directoryFilePath(),
                     QStringLiteral("[Desktop Entry]\nType=Directory\nName=Mavix\n") + iconLine())
        && writeMenuFile(folder);
}

bool XdgDesktop::removeMenuEntry(const QString& folder, const QString& name)
{
    const QString file = folder + u'/' + name + QStringLiteral(".desktop");
    // An entry that is already gone counts as removed.
    return QFile::remove(file) || !QFileInfo::exists(file);
}

bool XdgDesktop::writeMenuFile(const QString& folder) const
{
    // An entry in a subfolder of applications has the folder in its desktop file id.
    const QDir applications(applicationsFolder());
    QString includes;
    // Sorted by name so the menu file stays stable; an id is the path relative to applications
    // with '/' replaced, so Tools/Sum.desktop becomes Tools-Sum.desktop.
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name))
        includes += QStringLiteral("      <Filename>")
            + xmlText(applications.relativeFilePath(file.absoluteFilePath()).replace(u'/', u'-'))
            + QStringLiteral("</Filename>\n");
    const QString menu =
        QStringLiteral("<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>Mavix</Name>\n"
                       "    <Directory>Mavix.directory</Directory>\n    <Include>\n")
        + includes + QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
    // Every menu path gets the same menu, stopping at the first failed write.
    for (const QString& path : menuFilePaths())
        if (!writeText(path, menu))
            return false;
    return true;
}

void XdgDesktop::removeMenu()
{
    for (const QString& path : menuFilePaths())
        QFile::remove(path);
    QFile::remove(directoryFilePath());
    // The icons go only if the hidden entry is gone too.
    removeIconWhenUnused();
}

} // namespace platform
