/*
 * NullPlatform owns one instance of each null service and hands them out as a Services bundle of
 * their addresses, with a text measure the caller supplies and keeps owning. The services do not
 * share state. The clipboard is the only one that keeps anything, and only for the life of this
 * process. Failures and successes are chosen per call. Starting, associating, printing, holding
 * and creating menu entries report failure. Settings writes, menu removal and trial opens report
 * success, although nothing changes.
 */
#pragma once

// The services of a program part that has no desktop to talk to: nothing is asked, shown,
// stored, started or printed. The window replaces what it offers; the command line keeps
// these.

#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileHold.h"
#include "platform/Help.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/Window.h"

namespace platform {

/// A clipboard of this process alone.
class MemoryClipboard : public Clipboard {
public:
    // hasText stays false until the first setText or setTextWithMarker. Before then, text() gives
    // an empty QString.
    bool hasText() const override { return m_hasText; }
    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    void setTextWithMarker(const QString& text, const QByteArray& marker) override;
    // Empty before any set and after a plain setText.
    QByteArray marker() const override { return m_marker; }

private:
    bool m_hasText = false;
    QString m_text;
    QByteArray m_marker;
};

/// No settings: nothing is read, writes are dropped.
class NullSettingsStore : public SettingsStore {
public:
    // Every read gives nullopt, even right after a write, because writes are not kept.
    bool exists() const override { return false; }
    std::optional<QString> readString(const QString&) const override { return std::nullopt; }
    std::optional<qint32> readInt(const QString&) const override { return std::nullopt; }
    std::optional<QByteArray> readBinary(const QString&) const override { return std::nullopt; }
    // Writes, removal and sync report success although nothing is stored, so callers see no
    // failure.
    bool writeString(const QString&, const QString&) override { return true; }
    bool writeInt(const QString&, qint32) override { return true; }
    bool writeBinary(const QString&, const QByteArray&) override { return true; }
    bool removeKey() override { return true; }
    void removeMakerIfEmpty() override {}
    bool sync() override { return true; }
};

class NullHelp : public Help {
public:
    void showContents() override {}
    void showKeyword(const QString&) override {}
    void showContext(int) override {}
    void close() override {}
};

/// Starts nothing.
class NullShell : public Shell {
public:
    // run and openDocument report failure. lastError then gives the fixed message defined out of
    // line.
    bool run(const QString&, const QStringList&) override { return false; }
    bool openDocument(const QString&) override { return false; }
    void noteRecentDocument(const QString&) override {}
    // The out-parameter is left untouched, and no target is reported.
    LinkTarget linkTarget(const QString&, QString&) override { return LinkTarget::None; }
    QString lastError() const override;
};

/// Every file dialog is cancelled.
class NullFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<SaveChoice> saveFile(const SaveRequest&) override { return std::nullopt; }
    // An empty list is the cancelled multi-file choice.
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> savePicture(const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

/// No printer.
class NullPrinter : public Printer, public OutputTarget {
public:
    // begin, newPage and end all fail, so no job ever starts, and the drawing calls do nothing.
    bool available() const override { return false; }
    // Page metrics are value-initialised, and any text measures 0 wide and 0 high for any font.
    PageMetrics metrics() override { return {}; }
    int textWidth(const PrintFont&, const QString&) override { return 0; }
    int textHeight(const PrintFont&, const QString&) override { return 0; }
    bool begin(const QString&) override { return false; }
    bool newPage() override { return false; }
    bool end() override { return false; }
    void abort() override {}
    // The printer is its own output target, so target() always returns this same object.
    OutputTarget& target() override { return *this; }
    void setFont(const PrintFont&) override {}
    void setPen(PrintPen, int, std::uint32_t) override {}
    void drawText(int, int, const QString&) override {}
    void drawLine(int, int, int, int) override {}
};

/// A desktop that takes no association and no menu entry.
class NullDesktop : public Desktop {
public:
    QString programPath() const override { return QString(); }
    bool newShellMode() const override { return false; }
    bool associate(const Association&) override { return false; }
    void removeAssociation() override {}
    // Defined out of line. Unlike the other refusals here, it returns a message rather than
    // nullopt, and the text starts with "0:".
    std::optional<QString> openWithDefault(const QString&, const QString&) override;
    QString menuFolder() const override { return QString(); }
    bool createMenuEntry(const QString&, const QString&, const QString&, const QStringList&,
                         const QString&) override
    {
        return false;
    }
    // Removing a menu entry reports success, while creating one always fails.
    bool removeMenuEntry(const QString&, const QString&) override { return true; }
    void removeMenu() override {}
};

/// Holds no file; every trial open succeeds.
class NullFileHold : public FileHold {
public:
    // Any path passes in either mode, yet hold never holds, so isHolding stays false and release
    // has nothing to close.
    bool tryAccess(const QString&, bool) override { return true; }
    HoldResult hold(const QString&) override { return HoldResult::NotHeld; }
    void release() override {}
    bool isHolding() const override { return false; }
};

/// Every null service; the text measure is the caller's.
struct NullPlatform {
    // Services values made from this object carry the addresses of these members, so this object
    // must outlive every one of them.
    CancelledDialogs dialogs;
    NoWindow window;
    MemoryClipboard clipboard;
    NullFileHold fileHold;
    NullSettingsStore settings;
    NullHelp help;
    NullShell shell;
    NullFileDialogs fileDialogs;
    NullPrinter printer;
    NullDesktop desktop;
    // The measure is passed straight through in third place, in the order Services takes its
    // pointers.
    Services services(TextMeasure* measure)
    {
        return Services{&dialogs, &window, measure,      &clipboard, &fileHold, &settings,
                        &help,    &shell,  &fileDialogs, &printer,   &desktop};
    }
};

} // namespace platform
