#pragma once

#include <QString>
#include <QStringList>

namespace platform {

/// What of the grid a command changed, so the view knows what to re-read.
enum class GridChange {
    Cells,       // display strings (and headings / row numbers)
    Layout,      // row count, column widths, row height, font
    CurrentCell, // current cell, selection or top row
};

/// What a command may ask of the main window: the status bar, the busy cursor, the editor
/// and what the grid and the menus show.
class Window {
public:
    virtual ~Window() = default;
    /// The toolbar shows the buttons of ButtonVisible (button 15 never).
    virtual void ApplyToolbarButtons() = 0;
    /// The grid's drawing style: 0 classic, 1 gradient, any other the desktop's own.
    virtual void ApplyGridDesign(int style) = 0;
    /// The progress dialog of a print job, shown without being modal; its abort button
    /// sets App::printing.CancelRequested.
    virtual void showPrintProgress(bool shown) = 0;
    virtual void setPrintProgress(const QString& text) = 0;
    /// Closes the main window, which asks the close question first.
    virtual void closeWindow() = 0;
    /// The message panel (panel 1) of the status bar.
    virtual void showStatus(const QString& text) = 0;
    /// The cell-name panel (panel 0) of the status bar.
    virtual void showCellNamePanel(const QString& text) = 0;
    /// The busy state begins or ends (the outermost sheet::BusyGuard): the busy cursor, and
    /// commands refused meanwhile.
    virtual void setBusy(bool on) = 0;
    /// Lets pending window messages run (repaint, input) during a long loop.
    virtual void processEvents() = 0;
    virtual void beep() = 0;
    virtual void gridChanged(GridChange change) = 0;
    /// The undo menu item's caption (the popup item keeps its own).
    virtual void setUndoCaption(const QString& caption) = 0;
    virtual void setWindowTitle(const QString& title) = 0;
    /// The print-area toolbar button and menu check: on, or off (indeterminate look).
    virtual void setPrintAreaIndicator(bool on) = 0;
    /// Status bar height from its font (new sheet state).
    virtual void resetStatusBarHeight() = 0;
    /// The recent-file items of the file menu ("&n path"), hidden when the list is empty.
    virtual void setRecentFiles(const QStringList& paths) = 0;
    /// Enters or leaves the editor's typing mode (the core has set App::InputMode).
    virtual void setTypingMode(bool on) = 0;
    /// Enters or leaves pick-list mode (the core has set App::InputMode); leaving hides the
    /// list and gives the focus back to the editor.
    virtual void setPickListMode(bool on) = 0;
    /// The in-place editor's text, as typed so far.
    virtual QString editorText() const = 0;
    virtual void setEditorText(const QString& text) = 0;
};

/// No window: a batch run's. Everything shown is dropped.
class NoWindow : public Window {
public:
    void ApplyToolbarButtons() override {}
    void ApplyGridDesign(int) override {}
    void showPrintProgress(bool) override {}
    void setPrintProgress(const QString&) override {}
    void closeWindow() override {}
    void showStatus(const QString&) override {}
    void showCellNamePanel(const QString&) override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void beep() override {}
    void gridChanged(GridChange) override {}
    void setUndoCaption(const QString&) override {}
    void setWindowTitle(const QString&) override {}
    void setPrintAreaIndicator(bool) override {}
    void resetStatusBarHeight() override {}
    void setRecentFiles(const QStringList&) override {}
    void setTypingMode(bool) override {}
    void setPickListMode(bool) override {}
    QString editorText() const override { return QString(); }
    void setEditorText(const QString&) override {}
};

} // namespace platform
