/*
 * Launches programs and opens documents or addresses for the shell, putting a message in m_error
 * whenever a call fails. run resolves a bare program name through PATH, checks that it is an
 * executable file and not a folder, and starts it detached. openDocument prefers an existing local
 * path over a text with a URL scheme, and passes the result to the desktop's URL handler.
 * linkTarget sorts a name into program, worksheet, plain document or nothing, asking xdg-mime
 * whether worksheets open with this program.
 */
#include "platform/qt/QtShell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const QString NotFound = QStringLiteral("指定されたファイルが見つかりません。");

/// An address with a scheme (https:, mailto:, file:); a Windows drive letter is none.
bool isAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

bool QtShell::run(const QString& program, const QStringList& arguments)
{
    QString path = program;
    // Only a name without a slash is searched on PATH; a name with a slash is used as given,
    // relative to the current folder.
    if (!program.contains(u'/'))
        path = QStandardPaths::findExecutable(program);
    // findExecutable gives an empty string when nothing is found; the folder test is needed
    // because a folder with execute permission passes isExecutable.
    if (path.isEmpty() || !QFileInfo(path).isExecutable() || QFileInfo(path).isDir()) {
        m_error = NotFound;
        return false;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    // The detached child reads from the null device, so it never shares this program's input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        m_error = process.errorString();
        return false;
    }
    return true;
}

bool QtShell::openDocument(const QString& path)
{
    QUrl url;
    // An existing file wins even when the text would also parse as an address; making it absolute
    // keeps the URL independent of the opener's working folder.
    if (QFileInfo::exists(path))
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    else if (isAddress(path))
        url = QUrl(path);
    if (!url.isValid() || url.isEmpty()) {
        m_error = NotFound;
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        m_error = QStringLiteral("このファイルを開くプログラムがありません。");
        return false;
    }
    return true;
}

void QtShell::noteRecentDocument(const QString&)
{
    // The desktop keeps its own recent list from the file dialogs.
}

LinkTarget QtShell::linkTarget(const QString& name, QString& program)
{
    const QFileInfo file(name);
    if (file.isFile() && file.isExecutable()) {
        program = file.absoluteFilePath();
        return LinkTarget::Program;
    }
    // Only a name that is no existing path and has no slash is looked up on PATH, so a
    // non-executable local file of that name stays a document.
    if (!file.exists() && !name.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) {
            program = found;
            return LinkTarget::Program;
        }
    }
    if (!file.isFile())
        return LinkTarget::None;
    // The suffix test ignores case ("Book.MVX" matches); when worksheets are not associated with
    // this program, such a file falls through to Document.
    if (file.suffix().compare(u"mvx", Qt::CaseInsensitive) == 0 && WorksheetsOpenWithMavix()) {
        program = QCoreApplication::applicationFilePath();
        return LinkTarget::Worksheet;
    }
    return LinkTarget::Document;
}

bool WorksheetsOpenWithMavix()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/x-mavix")});
    // The query is given 3000 ms; a timeout, or xdg-mime failing to start, counts as not
    // associated.
    if (!query.waitForFinished(3000))
        return false;
    // The reply names the default desktop entry; a case-insensitive substring match on the
    // program's name decides.
    return QString::fromUtf8(query.readAllStandardOutput()).contains(u"mavix", Qt::CaseInsensitive);
}

} // namespace platform
