#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstring>
#include <unistd.h>

namespace {

/// The program of the drawing verbs: in the installation's private folder, found from this
/// program's own folder wherever the installation was moved, or beside this program in a
/// build tree.
QString GuiHelper()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("mavix-cli-gui");
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral(MAVIX_HELPER_FOLDER "/") + name));
    const QString beside = folder.filePath(name);
    return QFileInfo(installed).isExecutable() || !QFileInfo(beside).isExecutable() ? installed
                                                                                    : beside;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "pdf") == 0 || std::strcmp(argv[1], "graph") == 0)) {
        // Printing and charts need the GUI libraries; their own program keeps the other
        // verbs quick.
        const QByteArray gui = QFile::encodeName(GuiHelper());
        execv(gui.constData(), argv);
        QTextStream(stderr) << "mavix-cli: cannot run " << QFile::decodeName(gui) << '\n';
        return 1;
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return status;
}
