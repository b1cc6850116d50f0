// Associations and menu entries written into a temporary home folder, checked with the
// desktop's own tools: xdg-mime, xdg-open, gio and desktop-file-validate. The tools see the
// folders of the test only: the system's data folder holds the base MIME database and
// another spreadsheet that handles text/csv, whatever is installed on the machine.
#include "platform/qt/XdgDesktop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every test works in a fresh temporary home, and the desktop under test and the command-line
// tools are pointed at the same data, config and system folders inside it. A folder shared by the
// whole suite supplies the base MIME database, which tool() places after the test's system folder.
class XdgDesktopTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so desktop already exists when the recording
    // script is written at the path it was given.
    XdgDesktopTest()
    {
        // The script writes its arguments to home/arguments, the file that recorded() waits for.
        recordingProgram(u"Mavix Tools/mavix"_s, path(u"arguments"_s));
        // A system-wide entry for another spreadsheet that claims text/csv, together with a
        // mimeinfo.cache naming it. Each test therefore starts with a competing CSV handler that
        // only a user-level choice overrides.
        write(u"system/applications/othercalc.desktop"_s,
              u"[Desktop Entry]\nType=Application\nName=Other Calc\nExec=true %f\n"
              u"MimeType=text/csv;\n"_s);
        write(u"system/applications/mimeinfo.cache"_s,
              u"[MIME Cache]\ntext/csv=othercalc.desktop;\n"_s);
    }

    /// The base MIME database of shared-mime-info, built once for the suite.
    static void SetUpTestSuite()
    {
        // Held in a static so the database is built once per suite instead of once per test;
        // TearDownTestSuite deletes the folder again.
        baseData = std::make_unique<QTemporaryDir>();
        const QString packages = baseData->filePath(u"mime/packages"_s);
        ASSERT_TRUE(QDir().mkpath(packages));
        // Only the freedesktop.org package is copied, so the base database knows the standard
        // types but nothing else the machine has added.
        ASSERT_TRUE(QFile::copy(u"/usr/share/mime/packages/freedesktop.org.xml"_s,
                                packages + u"/freedesktop.org.xml"_s));
        QProcess update;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps update-mime-database from syncing each file it writes to disk, so the build does
        // not wait on the disk.
        env.insert(u"PKGSYSTEM_ENABLE_FSYNC"_s, u"0"_s);
        env.insert(u"XDG_DATA_DIRS"_s, baseData->path());
        update.setProcessEnvironment(env);
        update.start(u"update-mime-database"_s, {baseData->filePath(u"mime"_s)});
        // Waits up to 60 seconds; any error text from the tool is shown with a failing exit code.
        ASSERT_TRUE(update.waitForFinished(60000));
        ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { baseData.reset(); }

    QString path(const QString& relative) const { return home.filePath(relative); }
    QString read(const QString& relative) const
    {
        QFile file(path(relative));
        // A missing or unreadable file reads as "(none)", so tests can compare absence like any
        // other text.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"(none)"_s;
    }
    void write(const QString& relative, const QString& text) const
    {
        // Parent folders are created first. A failed open only leaves this helper, because ASSERT
        // returns from the function it is in, and the test goes on.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    platform::XdgDesktop::Folders folders() const
    {
        // Matches the variables that tool() sets: user data under .local/share, user config under
        // .config, and "system" as the only system data folder. The base database is not listed
        // here.
        return {path(u".local/share"_s), path(u".config"_s), {path(u"system"_s)}, {}};
    }
    /// A desktop tool run with the temporary home as the user's, outside any desktop
    /// session (xdg-utils' generic mode); its trimmed output, or "exit n: output".
    QString tool(const QString& program, const QStringList& arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Any of these variables would lead xdg-utils to a desktop-specific method instead of the
        // generic one the expectations assume.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, path(u".local/share"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, path(u".config"_s));
        // The test's system folder comes before the base database, so its entries and caches are
        // found first.
        env.insert(u"XDG_DATA_DIRS"_s, path(u"system"_s) + u':' + baseData->path());
        // This folder is never created, so the machine's system-wide mimeapps.list and menu
        // configuration are not read.
        env.insert(u"XDG_CONFIG_DIRS"_s, path(u"system-config"_s));
        env.insert(u"DISPLAY"_s, u":999"_s); // xdg-open looks for a default program only then
        QProcess process;
        process.setProcessEnvironment(env);
        // Standard error is merged in, so warnings and errors become part of the compared output;
        // an empty result means a silent, successful run.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return u"(timed out)"_s;
        const QString out = QString::fromUtf8(process.readAll()).trimmed();
        // For example, a run that exits with code 2 and prints "bad" returns "exit 2: bad".
        return process.exitCode() == 0
            ? out
            : u"exit "_s + QString::number(process.exitCode()) + u": "_s + out;
    }
    /// A stand-in for the program that writes its arguments, one a line, to `record`.
    QString recordingProgram(const QString& relative, const QString& record) const
    {
        // The record path goes in single quotes, and the file is truncated on each run, so it
        // holds only the latest call's arguments, one per line.
        write(relative, u"#!/bin/sh\nprintf '%s\\n' \"$@\" > '"_s + record + u"'\n"_s);
        QFile::setPermissions(path(relative),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(relative);
    }
    /// The recorded arguments once the program has run (it may run after its starter ended).
    QString recorded() const
    {
        // Polls every 10 ms for up to 500 tries, about 5 seconds, because gio and xdg-open may
        // return before the started program has written anything.
        for (int i = 0; i < 500 && !QFile::exists(path(u"arguments"_s)); ++i)
            QThread::msleep(10);
        // The shell's redirection creates the file before printf writes into it, so a short pause
        // lets the content follow. If the file never appears, "(none)" is returned.
        QThread::msleep(20);
        return read(u"arguments"_s);
    }
    platform::Association association(bool mvx, bool csv) const
    {
        // The last field is the worksheet type's description; the second test finds it as the
        // comment of the MIME package.
        return {mvx, csv, program, u"Mavix のワークシート"_s};
    }

    // Shared by all tests of the suite and created in SetUpTestSuite.
    static inline std::unique_ptr<QTemporaryDir> baseData;
    QTemporaryDir home;
    // Declared after home and before desktop. Members initialize in declaration order, so home
    // exists before path() uses it, and program is set before desktop is built from it.
    QString program = path(u"Mavix Tools/mavix"_s);
    platform::XdgDesktop desktop{folders(), program};
};

TEST_F(XdgDesktopTest, OnlyCsvMakesTheProgramTheCsvDefaultAndLeavesWorksheetsAlone)
{
    // With the worksheet flag off, no MIME package is written and the worksheet type gets no
    // default. The entry still lists text/csv and the spreadsheet type.
    ASSERT_TRUE(desktop.associate(association(false, true)));
    EXPECT_EQ(read(u".config/mimeapps.list"_s),
              u"[Default Applications]\ntext/csv=mavix.desktop;\n");
    EXPECT_EQ(read(u".local/share/mime/packages/x-mavix.xml"_s), u"(none)");
    // The Exec line names a link under the program's data folder instead of the program itself,
    // whose path contains a space. NoDisplay keeps this entry out of the menus.
    EXPECT_EQ(read(u".local/share/applications/mavix.desktop"_s),
              u"[Desktop Entry]\nType=Application\nName=Mavix\nExec="_s
                  + path(u".local/share/mavix/bin/mavix"_s)
                  + u" %f\nMimeType=text/csv;"
                    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n"
                    u"Icon=mavix\nNoDisplay=true\nTerminal=false\n"_s);
    EXPECT_EQ(tool(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"text/csv"_s}), u"mavix.desktop");
    EXPECT_EQ(tool(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"application/x-mavix"_s}), u"");
    // desktop-file-validate prints nothing when an entry has no errors or warnings.
    EXPECT_EQ(
        tool(u"desktop-file-validate"_s, {path(u".local/share/applications/mavix.desktop"_s)}),
        u"");
}

TEST_F(XdgDesktopTest, WorksheetsGetTheirOwnTypeAndOtherDefaultsStayBehindTheProgram)
{
    // A list with a comment line, a line without a trailing semicolon and an Added Associations
    // section, all of which must survive the update.
    const QString before = u"# mine\n[Default Applications]\ntext/csv=calc.desktop;\n"
                           u"text/plain=editor.desktop\n\n[Added Associations]\n"
                           u"text/csv=calc.desktop;viewer.desktop;\n"_s;
    write(u".config/mimeapps.list"_s, before);
    ASSERT_TRUE(desktop.associate(association(true, true)));
    // The program's id goes in front of the existing CSV default, with calc.desktop kept behind
    // it. The new worksheet line is appended at the end of the Default Applications section,
    // before the blank line, and Added Associations is left as it was.
    EXPECT_EQ(read(u".config/mimeapps.list"_s),
              u"# mine\n[Default Applications]\ntext/csv=mavix.desktop;calc.desktop;\n"
              u"text/plain=editor.desktop\napplication/x-mavix=mavix.desktop;\n\n"
              u"[Added Associations]\ntext/csv=calc.desktop;viewer.desktop;\n");
    EXPECT_TRUE(read(u".local/share/mime/packages/x-mavix.xml"_s)
                    .contains(u"<comment>Mavix のワークシート</comment>"));
    EXPECT_TRUE(read(u".local/share/applications/mavix.desktop"_s)
                    .contains(u"\nMimeType=text/csv;application/x-mavix;"
                              u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n"));
    EXPECT_EQ(tool(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"application/x-mavix"_s}),
              u"mavix.desktop");
    EXPECT_EQ(tool(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"text/csv"_s}), u"mavix.desktop");
    // The extension is upper-case and the first line is the worksheet header; the query still
    // yields the worksheet type from the user's MIME package.
    write(u"Book.MVX"_s, u"[Mavix],4.00\n"_s);
    EXPECT_EQ(tool(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, path(u"Book.MVX"_s)}),
              u"application/x-mavix");

    // A second run changes nothing.
    const QString list = read(u".config/mimeapps.list"_s);
    // Associating again must not add a second copy of the id to the text/csv line.
    ASSERT_TRUE(desktop.associate(association(true, true)));
    EXPECT_EQ(read(u".config/mimeapps.list"_s), list);
}

TEST_F(XdgDesktopTest, RemovalTakesBackTheCsvDefaultOnlyWhileItNamesTheProgram)
{
    struct Case {
        const char16_t* csvBefore;
        const char16_t* csvAfter; // nullptr: no line left
    };
    // Traced: with only the program's id, the text/csv line goes. With the id before calc.desktop,
    // only "calc.desktop;" remains. A line naming another entry is kept unchanged. The worksheet
    // line goes in every case.
    const Case cases[] = {
        {u"mavix.desktop;", nullptr},
        {u"mavix.desktop;calc.desktop;", u"calc.desktop;"},
        {u"other.desktop", u"other.desktop"}, // another program took .csv since
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.csvBefore).toStdString());
        // Associating first gives removal real files to delete; the list written next replaces the
        // one associate produced.
        ASSERT_TRUE(desktop.associate(association(true, true)));
        write(u".config/mimeapps.list"_s,
              u"[Default Applications]\napplication/x-mavix=mavix.desktop;\ntext/csv="_s
                  + QString::fromUtf16(c.csvBefore) + u"\n[Added Associations]\nx/y=z;\n"_s);
        // Each removal also deletes the entry and the MIME package. After the loop, the program's
        // link folder is gone too, so the header no longer makes a file a worksheet.
        desktop.removeAssociation();
        EXPECT_EQ(
            read(u".config/mimeapps.list"_s),
            u"[Default Applications]\n"_s
                + (c.csvAfter ? u"text/csv="_s + QString::fromUtf16(c.csvAfter) + u'\n' : QString())
                + u"[Added Associations]\nx/y=z;\n"_s);
        EXPECT_EQ(read(u".local/share/applications/mavix.desktop"_s), u"(none)");
        EXPECT_EQ(read(u".local/share/mime/packages/x-mavix.xml"_s), u"(none)");
    }
    EXPECT_FALSE(QFileInfo::exists(path(u".local/share/mavix"_s))); // the program's link
    write(u"Book.mvx"_s, u"[Mavix],4.00\n"_s);
    EXPECT_NE(tool(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, path(u"Book.mvx"_s)}),
              u"application/x-mavix");
}

TEST_F(XdgDesktopTest, TheInstalledProgramsEntriesStayBelowTheUsersOwn)
{
    // The package's entry and file type, as its installation leaves them for all users.
    const QString systemId = QStringLiteral(MAVIX_APP_ID ".desktop");
    // The windows name the entry the association writes until the installed one is there.
    EXPECT_EQ(platform::XdgDesktop::WindowEntryName(folders(), QStringLiteral(MAVIX_APP_ID)),
              u"mavix");
    const QString mimeDir = path(u"system/mime"_s);
    QDir().mkpath(path(u"system/mime/packages"_s));
    // The installed entry and MIME package come from paths given as build-time macros. They are
    // copied into the test's system folder, where an installation for all users would place them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MAVIX_DESKTOP_ENTRY),
                            path(u"system/applications/"_s + systemId)));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MAVIX_MIME_PACKAGE), path(u"system/mime/packages/mavix.xml"_s)));
    // The output is not compared. The globs2 check below shows that the database was built, which
    // the type queries need.
    tool(u"update-mime-database"_s, {mimeDir});
    ASSERT_TRUE(QFile::exists(mimeDir + u"/globs2"_s));
    // Regenerates mimeinfo.cache in the system folder from the entries now there, replacing the
    // cache the constructor wrote.
    ASSERT_EQ(tool(u"update-desktop-database"_s, {path(u"system/applications"_s)}), u"");
    // The same call now returns the app id, because the folders it is given hold the installed
    // entry.
    EXPECT_EQ(platform::XdgDesktop::WindowEntryName(folders(), QStringLiteral(MAVIX_APP_ID)),
              QStringLiteral(MAVIX_APP_ID));
    write(u"Book.mvx"_s, u"[Mavix],4.00\n"_s);
    const QStringList worksheetDefault{u"query"_s, u"default"_s, u"application/x-mavix"_s};
    const QStringList csvDefault{u"query"_s, u"default"_s, u"text/csv"_s};
    const QStringList bookType{u"query"_s, u"filetype"_s, path(u"Book.mvx"_s)};

    // Worksheets open with the installed program; CSV files stay with their program.
    EXPECT_EQ(tool(u"xdg-mime"_s, worksheetDefault), systemId);
    // Before any user association, the other spreadsheet's system default for text/csv still wins.
    EXPECT_EQ(tool(u"xdg-mime"_s, csvDefault), u"othercalc.desktop");
    EXPECT_EQ(tool(u"xdg-mime"_s, bookType), u"application/x-mavix");

    // The user's association comes first, and the entry that the user's folder adds (kept
    // out of the menus) leaves the installed one in the menu: a menu takes an entry from the
    // first folder that has its id.
    ASSERT_TRUE(desktop.associate(association(true, true)));
    // The user's mimeapps.list ranks above the system caches, so both queries now return the
    // user-level entry.
    EXPECT_EQ(tool(u"xdg-mime"_s, worksheetDefault), u"mavix.desktop");
    EXPECT_EQ(tool(u"xdg-mime"_s, csvDefault), u"mavix.desktop");
    // The association may or may not put a file with the installed id in the user's folder.
    // Whichever copy a menu would take must stay visible and keep its categories.
    const QString menuEntry = QFile::exists(path(u".local/share/applications/"_s + systemId))
        ? read(u".local/share/applications/"_s + systemId)
        : read(u"system/applications/"_s + systemId);
    EXPECT_TRUE(menuEntry.contains(u"\nCategories=Office;Spreadsheet;"_s));
    EXPECT_FALSE(menuEntry.contains(u"NoDisplay=true"_s));

    // Taking the association back leaves the installed program's as it was.
    desktop.removeAssociation();
    // After removal, all three queries return what they did before associating.
    EXPECT_EQ(tool(u"xdg-mime"_s, worksheetDefault), systemId);
    EXPECT_EQ(tool(u"xdg-mime"_s, csvDefault), u"othercalc.desktop");
    EXPECT_EQ(tool(u"xdg-mime"_s, bookType), u"application/x-mavix");
}

TEST_F(XdgDesktopTest, TheOpenCommandStartsTheProgramWithTheDocumentWhereverItLies)
{
    // gio reads the Exec line as the desktop entry format says; xdg-open outside a desktop
    // session takes its first word for the program. A path that needs quoting is named by
    // a link that needs none.
    struct Case {
        const char16_t* program;
        bool linked;
    };
    // A plain path needs no link. A space, a quote with a dollar sign, or a percent sign each make
    // the entry name the link instead.
    const Case cases[] = {
        {u"bin/mavix", false},
        {u"Mavix Tools/mavix", true},
        {u"it's $HOME/mavix", true},
        {u"100%/mavix", true},
    };
    const QString record = path(u"arguments"_s);
    // All cases share this link path, so each linked case points it at its own script.
    const QString link = path(u".local/share/mavix/bin/mavix"_s);
    const QString document = path(u"Book 1.csv"_s);
    write(u"Book 1.csv"_s, u"1,2\n"_s);
    for (const Case& c : cases) {
        const QString program = recordingProgram(QString::fromUtf16(c.program), record);
        SCOPED_TRACE(program.toStdString());
        // A separate XdgDesktop for each program path; the fixture's desktop is not used here.
        platform::XdgDesktop at(folders(), program);
        ASSERT_TRUE(at.associate({false, true, program, {}}));
        const QString entryFile = u".local/share/applications/mavix.desktop"_s;
        const QString entry = path(entryFile);
        EXPECT_TRUE(
            read(entryFile).contains(u"\nExec="_s + (c.linked ? link : program) + u" %f\n"_s))
            << read(entryFile).toStdString();
        // The link is a symlink to the script only in linked cases; otherwise no symlink is
        // expected at that path.
        EXPECT_EQ(QFileInfo(link).isSymLink() ? QFileInfo(link).symLinkTarget() : QString(),
                  c.linked ? program : QString());
        EXPECT_EQ(tool(u"desktop-file-validate"_s, {entry}), u"");
        for (const QStringList& command :
             {QStringList{u"gio"_s, u"launch"_s, entry, document}, {u"xdg-open"_s, document}}) {
            SCOPED_TRACE(command.first().toStdString());
            // The old record is deleted first, so recorded() waits for this command's run instead
            // of reading the previous one.
            QFile::remove(record);
            EXPECT_EQ(tool(command.first(), command.mid(1)), u"");
            // The document's path, including its space, must arrive as one argument and as the
            // only one.
            EXPECT_EQ(recorded(), document + u'\n');
        }
    }
}

TEST(ExecValueTest, QuotesAndEscapesAsTheEntryFormatSays)
{
    struct Case {
        const char16_t* program;
        QStringList arguments;
        const char16_t* exec;
    };
    // Traced: a plain path stays bare. % is doubled, and arguments follow unquoted. A path with
    // double quotes is put in quotes, and each quote becomes two backslashes and a quote. A
    // backslash becomes four backslashes, and a backtick gets two before it. An empty argument
    // becomes "". A tab is written as backslash-t inside quotes.
    const Case cases[] = {
        {u"/usr/bin/mavix", {}, u"/usr/bin/mavix"},
        {u"/opt/100%/mavix", {u"--show-help"_s}, u"/opt/100%%/mavix --show-help"},
        {u"/opt/say \"hi\"/mavix", {}, u"\"/opt/say \\\\\"hi\\\\\"/mavix\""},
        {u"/opt/a\\b`c/mavix", {u""_s}, u"\"/opt/a\\\\\\\\b\\\\`c/mavix\" \"\""},
        {u"/opt/tab\there/mavix", {}, u"\"/opt/tab\\there/mavix\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::XdgDesktop::ExecValue(QString::fromUtf16(c.program), c.arguments),
                  QString::fromUtf16(c.exec));
}

TEST_F(XdgDesktopTest, XdgOpenStartsTheProgramOnAWorksheet)
{
    const QString record = path(u"arguments"_s);
    const QString program = recordingProgram(u"bin/mavix"_s, record);
    platform::XdgDesktop at(folders(), program);
    // Worksheet type only, with no CSV claim, so xdg-open on a .mvx file relies on the user's MIME
    // package and default alone.
    ASSERT_TRUE(at.associate({true, false, program, u"Mavix のワークシート"_s}));
    write(u"Book.mvx"_s, u"[Mavix],4.00\n"_s);
    EXPECT_EQ(tool(u"xdg-open"_s, {path(u"Book.mvx"_s)}), u"");
    EXPECT_EQ(recorded(), path(u"Book.mvx"_s) + u'\n');
}

TEST_F(XdgDesktopTest, TheProgramsIconIsInTheUsersThemeWhileAnEntryNamesIt)
{
    // What the icon theme holds: each size's picture as the desktop reads it.
    const auto icons = [this] {
        QStringList found;
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            const QString folder = u"%1x%1"_s.arg(size);
            const QImage image(
                path(u".local/share/icons/hicolor/"_s + folder + u"/apps/mavix.png"_s));
            found.append(image.isNull() ? folder + u" none"_s
                                        : folder + u' ' + QString::number(image.width()) + u'x'
                                 + QString::number(image.height()));
        }
        const QString svg = read(u".local/share/icons/hicolor/scalable/apps/mavix.svg"_s);
        found.append(svg.contains(u"<svg"_s) ? u"scalable"_s : u"scalable none"_s);
        return found;
    };
    const QStringList none{u"16x16 none"_s,   u"32x32 none"_s,   u"48x48 none"_s,   u"64x64 none"_s,
                           u"128x128 none"_s, u"256x256 none"_s, u"scalable none"_s};
    const QStringList all{u"16x16 16x16"_s, u"32x32 32x32"_s,     u"48x48 48x48"_s,
                          u"64x64 64x64"_s, u"128x128 128x128"_s, u"256x256 256x256"_s,
                          u"scalable"_s};
    EXPECT_EQ(icons(), none);
    // Associating installs every size, each with the dimensions its folder names.
    ASSERT_TRUE(desktop.associate(association(true, true)));
    EXPECT_EQ(icons(), all);
    const QString folder = desktop.menuFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(desktop.createMenuEntry(folder, u"Mavix"_s, program, {}, path(u"Mavix Tools"_s)));
    // The association entry, the menu entry and the submenu's directory file all name the same
    // icon, and each must validate.
    for (const QString& file : {u".local/share/applications/mavix.desktop"_s,
                                u".local/share/applications/Mavix/Mavix.desktop"_s,
                                u".local/share/desktop-directories/Mavix.directory"_s}) {
        EXPECT_TRUE(read(file).contains(u"\nIcon=mavix\n"_s)) << file.toStdString();
        EXPECT_EQ(tool(u"desktop-file-validate"_s, {path(file)}), u"") << file.toStdString();
    }

    // The menu still names the icon after the association went; the uninstall's last step
    // takes it.
    desktop.removeAssociation();
    EXPECT_EQ(icons(), all);
    ASSERT_TRUE(desktop.removeMenuEntry(folder, u"Mavix"_s));
    // Only once the menu entries and the menu are gone as well are the icons deleted.
    desktop.removeMenu();
    EXPECT_EQ(icons(), none);
}

TEST_F(XdgDesktopTest, MenuEntriesShowAsTheSubmenuMavix)
{
    const QString folder = desktop.menuFolder();
    // The menu folder is a subfolder of the user's applications folder.
    EXPECT_EQ(folder, path(u".local/share/applications/Mavix"_s));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString tools = path(u"Mavix Tools"_s);
    ASSERT_TRUE(desktop.createMenuEntry(folder, u"Mavix"_s, program, {}, tools));
    // The program path contains a space, so this Exec quotes it directly, while the association
    // entry for the same program uses a link. Path sets the working folder to the tools folder.
    ASSERT_TRUE(
        desktop.createMenuEntry(folder, u"Mavixのヘルプ"_s, program, {u"--show-help"_s}, tools));
    EXPECT_EQ(read(u".local/share/applications/Mavix/Mavixのヘルプ.desktop"_s),
              u"[Desktop Entry]\nType=Application\nName=Mavixのヘルプ\nExec=\""_s + program
                  + u"\" --show-help\nPath="_s + tools + u"\nIcon=mavix\nTerminal=false\n"_s);
    for (const QString& file : {u".local/share/applications/Mavix/Mavix.desktop"_s,
                                u".local/share/applications/Mavix/Mavixのヘルプ.desktop"_s,
                                u".local/share/desktop-directories/Mavix.directory"_s})
        EXPECT_EQ(tool(u"desktop-file-validate"_s, {path(file)}), u"") << file.toStdString();
    const QString menu = u".config/menus/applications-merged/Mavix.menu"_s;
    // The merge file names entries by desktop-file id, which is the subfolder name joined to the
    // file name with a dash. It also refers to the directory file for the submenu.
    EXPECT_TRUE(read(menu).contains(u"    <Directory>Mavix.directory</Directory>\n    <Include>\n"
                                    u"      <Filename>Mavix-Mavix.desktop</Filename>\n"
                                    u"      <Filename>Mavix-Mavixのヘルプ.desktop</Filename>\n"
                                    u"    </Include>\n"))
        << read(menu).toStdString();
    // xmllint --noout prints nothing for a well-formed file.
    EXPECT_EQ(tool(u"xmllint"_s, {u"--noout"_s, path(menu)}), u"");

    EXPECT_TRUE(desktop.removeMenuEntry(folder, u"Mavixのヘルプ"_s));
    // Removing an entry that is already gone still reports success.
    EXPECT_TRUE(desktop.removeMenuEntry(folder, u"Mavixのヘルプ"_s)); // gone already
    EXPECT_EQ(read(u".local/share/applications/Mavix/Mavixのヘルプ.desktop"_s), u"(none)");
    // removeMenu deletes both the merge file and the directory file.
    desktop.removeMenu();
    EXPECT_EQ(read(menu), u"(none)");
    EXPECT_EQ(read(u".local/share/desktop-directories/Mavix.directory"_s), u"(none)");
}

TEST_F(XdgDesktopTest, ADesktopWithAMenuPrefixFindsTheSubmenuInEitherMergeFolder)
{
    // The menu specification merges applications-merged; some desktops read the folder
    // named after their prefixed menu file instead.
    platform::XdgDesktop::Folders prefixed = folders();
    // With a prefix set, the same merge file is written both to the unprefixed merge folder and to
    // the prefixed one, and removal deletes both.
    prefixed.menuPrefix = u"lxde-"_s;
    platform::XdgDesktop at(prefixed, program);
    const QString folder = at.menuFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(at.createMenuEntry(folder, u"Mavix"_s, program, {}, path(u"Mavix Tools"_s)));
    const QString menu = read(u".config/menus/applications-merged/Mavix.menu"_s);
    EXPECT_TRUE(menu.contains(u"<Filename>Mavix-Mavix.desktop</Filename>"_s)) << menu.toStdString();
    EXPECT_EQ(read(u".config/menus/lxde-applications-merged/Mavix.menu"_s), menu);
    at.removeMenu();
    EXPECT_EQ(read(u".config/menus/applications-merged/Mavix.menu"_s), u"(none)");
    EXPECT_EQ(read(u".config/menus/lxde-applications-merged/Mavix.menu"_s), u"(none)");
}

} // namespace
