#include "ui/window/HiddenStart.h"

#include "commands/CommandTable.h"
#include "ui/window/TF.h"
#include "ui/window/ToolIcons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace ui {

namespace {

constexpr char ShowRequest[] = "show\n";
constexpr char ShownAnswer[] = "shown\n";
constexpr char RefusedAnswer[] = "no\n";
constexpr qint64 LongestRequest = 64;
/// A program that listens accepts at once; this only bounds a stuck one.
constexpr int ProbeTimeoutMs = 1000;

} // namespace

HiddenStart::HiddenStart(TF& window)
    : QObject(&window)
    , m_window(window)
{
    m_trayMenu = std::make_unique<QMenu>();
    m_trayMenu->setObjectName(QStringLiteral("TrayMenu"));
    QAction* show = m_trayMenu->addAction(QStringLiteral("表示(&S)"));
    show->setObjectName(QStringLiteral("trayShow"));
    connect(show, &QAction::triggered, &window, &TF::showFromHiding);
    QAction* exit = m_trayMenu->addAction(
        QString::fromUtf8(commands::CommandEntryOf(commands::CommandId::Exit).caption));
    exit->setObjectName(QStringLiteral("trayExit"));
    connect(exit, &QAction::triggered, &window, [&window] {
        // The window comes first: closing may ask about unsaved changes.
        window.showFromHiding();
        if (QAction* item = window.menuAction(commands::CommandId::Exit))
            item->trigger();
    });

    m_tray = new QSystemTrayIcon(ProgramIcon(), this);
    m_tray->setToolTip(QStringLiteral("Mavix"));
    m_tray->setContextMenu(m_trayMenu.get());
    connect(m_tray, &QSystemTrayIcon::activated, &window,
            [&window](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    window.showFromHiding();
            });
    // Where the desktop has no tray yet, the icon appears once it has one.
    m_tray->show();
}

HiddenStart::~HiddenStart() = default;

QString HiddenStart::ServerName()
{
    // The runtime folder belongs to the user; the display names the desktop.
    QString display = qEnvironmentVariable(
        QGuiApplication::platformName() == u"wayland" ? "WAYLAND_DISPLAY" : "DISPLAY");
    for (QChar& ch : display)
        if (!ch.isLetterOrNumber() && ch != u'.' && ch != u':' && ch != u'-')
            ch = u'_';
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/mavix-hidden-") + QGuiApplication::platformName() + u'-' + display;
}

bool HiddenStart::HandsOver(const StartupOptions& options)
{
    return options.show == ShowCommand::Normal && options.arguments.isEmpty() && !options.showHelp;
}

bool HiddenStart::AskToShow(const QString& name, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    const auto left = [&] { return int(std::max<qint64>(0, timeoutMs - waited.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(left()))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(left()))
            return false;
    return socket.readLine(LongestRequest) == ShownAnswer;
}

bool HiddenStart::listen(const QString& name)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    // Another program may answer there already; a name left behind by one that ended is
    // taken over. (Listening with access options would replace the name silently.)
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ProbeTimeoutMs))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void HiddenStart::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > LongestRequest)
            socket->abort();
        return;
    }
    // A starter that gave up waiting opens its own window.
    const bool show = socket->readLine(LongestRequest) == ShowRequest && !m_window.isVisible()
        && socket->state() == QLocalSocket::ConnectedState;
    if (show)
        m_window.showFromHiding();
    socket->write(show ? ShownAnswer : RefusedAnswer);
    socket->disconnectFromServer();
}

} // namespace ui
