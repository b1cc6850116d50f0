// A second running program for the desktop tests: it stores its arguments in row 1 from
// column A, copies them through the real clipboard, says "copied" and keeps the clipboard
// until its standard input ends.
#include "calc/Recalc.h"
#include "commands/Commands.h"
#include "edit/Entry.h"
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "platform/qt/QtClipboard.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::FakePlatform fakes;
    platform::QtClipboard clipboard;
    platform::Services services = fakes.services();
    services.clipboard = &clipboard;
    App app(services);
    files::ResetSheetState(app);
    const QStringList entries = QApplication::arguments().mid(1);
    for (int c = 1; c <= entries.size(); ++c) {
        app.grid.col = c;
        edit::CommitEntry(app, entries[c - 1]);
    }
    app.grid.col = 1;
    app.grid.selection = core::CellBlock{1, int(entries.size()), 1, 1};
    // A claim older than the current owner's is refused; a window's property change brings
    // a newer X server time, so the copy is tried again until this program owns it.
    QWidget window;
    window.resize(10, 10);
    window.show();
    const QDeadlineTimer deadline(60000);
    for (int round = 0; !deadline.hasExpired(); ++round) {
        commands::RunCommand(app, commands::CommandId::Copy);
        if (QGuiApplication::clipboard()->ownsClipboard())
            break;
        window.setWindowTitle(QString::number(round));
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::printf("copied\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QApplication::quit();
    });
    return QApplication::exec();
}
