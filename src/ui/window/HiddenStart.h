#pragma once

#include "ui/window/Startup.h"

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QMenu;
class QSystemTrayIcon;

namespace ui {

class TF;

/// What brings back the window of a program started with --hidden, which no window list
/// shows while it is hidden: a tray icon (a click shows the window; its menu shows it or
/// ends the program), and a later plain start of the program by the same user on the same
/// display, which shows the hidden window instead of opening another one.
class HiddenStart : public QObject {
public:
    explicit HiddenStart(TF& window);
    ~HiddenStart() override;

    /// The name the hidden program listens under: one per user and display.
    static QString ServerName();
    /// Whether a start with these options hands over to a hidden program: a plain start,
    /// without a file (a file opens in a window of its own, as always).
    static bool HandsOver(const StartupOptions& options);
    /// Asks the program listening under `name` to show its hidden window; true when it did.
    /// Blocks for at most `timeoutMs`.
    static bool AskToShow(const QString& name, int timeoutMs);

    /// Answers under `name`; false when another running program already does. A name left
    /// behind by a program that ended is taken over.
    bool listen(const QString& name);

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu.get(); }

private:
    void answer(QLocalSocket* socket);

    TF& m_window;
    QSystemTrayIcon* m_tray = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
    QLocalServer* m_server = nullptr;
};

} // namespace ui
