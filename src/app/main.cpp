#include "state/App.h"
#include "platform/null/NullPlatform.h"
#include "platform/qt/PosixFileHold.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtTextMeasure.h"
#include "platform/qt/XdgDesktop.h"
#include "ui/help/HelpWindow.h"
#include "ui/window/HiddenStart.h"
#include "ui/window/Startup.h"
#include "ui/window/TF.h"
#include "ui/window/ToolIcons.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLockFile>
#include <QTranslator>
#include <cstdio>

namespace {

/// How long a start waits for a hidden program to show its window before it opens its own.
constexpr int HandOverTimeoutMs = 5000;

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mavix"));
    QApplication::setWindowIcon(ui::ProgramIcon());
    // Desktops that take a window's icon from its desktop entry find the program's own: the
    // system's menu entry of an installed program, else the entry the association writes.
    QGuiApplication::setDesktopFileName(platform::XdgDesktop::WindowEntryName(
        platform::XdgDesktop::EnvironmentFolders(), QStringLiteral(MAVIX_APP_ID)));
    // Qt's own dialogs and buttons speak Japanese, as the rest of the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    platform::InstallFontSubstitutions();

    ui::StartupOptions options = ui::ParseStartupArguments(application.arguments().mid(1));
    for (const QString& option : options.unknown)
        std::fprintf(stderr, "mavix: unknown option %s\n", qPrintable(option));
    ui::QtHelp help;
    if (options.showHelp) {
        help.showContents();
        return QApplication::exec();
    }
    // A plain start while a program started with --hidden runs shows that program's window.
    if (ui::HiddenStart::HandsOver(options)
        && ui::HiddenStart::AskToShow(ui::HiddenStart::ServerName(), HandOverTimeoutMs))
        return 0;
    std::unique_ptr<QLockFile> instanceLock;
    options.instance = ui::TakeInstanceSlot(instanceLock);

    platform::QtTextMeasure measure;
    platform::QtClipboard clipboard;
    platform::QtSettingsStore settings;
    platform::PosixFileHold fileHold;
    platform::QtFileDialogs fileDialogs(help);
    platform::QtPrinter printer;
    platform::QtShell shell;
    platform::XdgDesktop desktop;
    // The window and its dialogs take the place of the null ones when it is made.
    platform::NullPlatform placeholders;
    platform::Services services = placeholders.services(&measure);
    services.clipboard = &clipboard;
    services.help = &help;
    services.settings = &settings;
    services.fileHold = &fileHold;
    services.fileDialogs = &fileDialogs;
    services.printer = &printer;
    services.shell = &shell;
    services.desktop = &desktop;

    // The window shows the App and is its Ui while it exists; the App outlives it.
    App app(services);
    ui::TF window(app, options);
    fileDialogs.setOwner(&window, [&window] { window.modalReturned(); });
    window.show();
    if (options.show == ui::ShowCommand::Hidden)
        (new ui::HiddenStart(window))->listen(ui::HiddenStart::ServerName());
    return QApplication::exec();
}
