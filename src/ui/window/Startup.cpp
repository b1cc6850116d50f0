/*
 * Helpers for the moments before the window exists. They parse the command line into
 * StartupOptions, claim a numbered instance slot through a lock file, and turn an instance number
 * into a cascaded window position that keeps the window on the screen. Each function stands alone
 * and keeps no shared state, apart from the lock files that TakeInstanceSlot leaves held.
 */
#include "ui/window/Startup.h"

#include "settings/SystemSettings.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

namespace ui {

StartupOptions ParseStartupArguments(const QStringList& arguments)
{
    StartupOptions options;
    qsizetype i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A "--" is consumed and ends the options, so the argument after it counts as the file
        // even when it starts with "--".
        if (arg == u"--") {
            ++i;
            break;
        }
        // The first argument that is not an option ends the scan. For example, {"--hidden",
        // "a.csv", "--maximized"} gives Hidden with arguments {"a.csv", "--maximized"}.
        if (!arg.startsWith(u"--"))
            break;
        if (arg == u"--minimized")
            options.show = ShowCommand::Minimized;
        else if (arg == u"--maximized")
            options.show = ShowCommand::Maximized;
        else if (arg == u"--hidden")
            options.show = ShowCommand::Hidden;
        else if (arg == u"--normal")
            options.show = ShowCommand::Normal;
        else if (arg == QStringView(settings::ShowHelpOption))
            options.showHelp = true;
        else
            options.unknown.append(arg);
    }
    options.arguments = arguments.mid(i);
    return options;
}

int TakeInstanceSlot(std::unique_ptr<QLockFile>& lock)
{
    constexpr int Slots = 8;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Slots are tried in the order 0 to 7, and the first lock obtained is kept by moving it into
    // `lock`.
    for (int n = 0; n < Slots; ++n) {
        auto file = std::make_unique<QLockFile>(folder + QStringLiteral("/mavix-window-")
                                                + QString::number(n) + QStringLiteral(".lock"));
        // Held as long as its program runs; the slot of a program that died is free again
        // (the lock names a process that no longer exists).
        file->setStaleLockTime(0);
        if (file->tryLock()) {
            lock = std::move(file);
            return n;
        }
    }
    // When all eight slots are held, 7 is returned and `lock` is left untouched, so this program
    // holds no slot.
    return Slots - 1;
}

QPoint CascadedPosition(QPoint saved, int instance, const QRect& screen, QSize size)
{
    constexpr int Step = 24;
    if (instance <= 0)
        return saved;
    // For example, instance 2 shifts the window by (48, 48).
    const QPoint shift(Step * instance, Step * instance);
    // Top-left positions at which the whole window stays on the screen.
    const QRect room(screen.topLeft(), screen.size() - size + QSize(1, 1));
    QPoint p = saved + shift;
    // An invalid room means the window is larger than the screen; the forward-shifted point is
    // then used as it is.
    if (!room.isValid() || room.contains(p))
        return p;
    p = saved - shift;
    if (room.contains(p))
        return p;
    // Neither direction fits, so the forward shift is clamped into the room on each axis
    // separately.
    return QPoint(std::clamp(saved.x() + shift.x(), room.left(), room.right()),
                  std::clamp(saved.y() + shift.y(), room.top(), room.bottom()));
}

} // namespace ui
