#pragma once

#include "state/App.h"
#include "platform/Window.h"
#include "commands/CommandTable.h"
#include "ui/window/Startup.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QModelIndex;
class QStyle;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QKeyEvent;
class QInputMethodEvent;
class QWheelEvent;

namespace ui {

class EditorLine;
class GridDelegate;
class TfPrint;
class GridModel;
class WindowDialogs;
class GridView;

using commands::CommandEntry;
using commands::CommandId;
using commands::MenuId;

/// The main window: the grid G over the sheet's display strings, the in-place editor Ed
/// behind it, the pick list, the toolbar, the menus, the popup menu and the status bar Info.
/// It shows the App that the program owns and is that App's platform::Window; its
/// WindowDialogs are the App's platform::Dialogs.
class TF : public QMainWindow, public platform::Window {
public:
    explicit TF(App& app, StartupOptions options = {}, QWidget* parent = nullptr);
    ~TF() override;

    App& app() { return m_app; }
    QTableView* grid() const;
    EditorLine* editor() const { return Ed; }
    QListWidget* pickList() const { return lsWord; }
    QLabel* modeLabel() const { return lblMode; }
    /// The menu item of a command (nullptr: none).
    QAction* menuAction(CommandId id) const { return m_menuActions[std::size_t(id)]; }
    QAction* popupAction(CommandId id) const { return m_popupActions[std::size_t(id)]; }
    /// Toolbar button btPn's action, n 1..31.
    QAction* buttonAction(int n) const;
    QToolButton* toolButton(int n) const;
    QMenu* popupMenu() const { return PopupMenu1; }
    QToolBar* toolBar() const { return ToolBar; }
    bool startMinimized() const { return StartMinimized; }
    bool hideOnMinimize() const { return HideOnMinimize; }

    /// Runs the command of a menu item, toolbar button or popup item through the core.
    void runCommand(CommandId id);
    /// Enables each menu item, popup item and toolbar button as the core allows now.
    void refreshCommands();
    /// Runs after every modal box or dialog: the window counts as activated again.
    void modalReturned();
    /// Shows the window again after it was hidden (--hidden), raised and active.
    void showFromHiding();

    /// Every activation of the window; the first one also resets the sheet state.
    void FormActivate();
    /// The save question; false refuses closing.
    bool FormCloseQuery();
    void tmrWakeupTimer();
    void tmrHideTimer();
    /// Shows the chosen toolbar buttons (ButtonVisible).
    void ApplyToolbarButtons() override;
    /// The grid's drawing style: 0 classic, 1 gradient, any other the desktop's own.
    void ApplyGridDesign(int style) override;
    /// The grid's drawing style applied last (0, 1 or 2).
    int appliedGridDesign() const { return m_appliedGridStyle; }
    /// Lays Ed over the current cell.
    void PlaceEditor();
    /// Widens Ed once its text no longer fits.
    void WidenEditor();
    /// The grid font as painted; the measured font when measurement is the Qt one.
    QFont gridFont() const;
    /// The busy cursor shown now; message boxes take it away while they are open.
    bool busyCursor() const { return m_busyCursor; }
    void setBusyCursor(bool on);

    // Grid events
    void GSelectCell(int c, int r);
    void GTopLeftChanged();
    void GClick();
    void GMouseUp();
    /// Wheel over the form or the grid: one row per notch when Wheel is on.
    void scrollByWheel(QWheelEvent* event);

    // Editor and pick-list events; true when the key is consumed.
    bool EdKeyDown(QKeyEvent* event);
    bool EdKeyPress(QKeyEvent* event);
    /// Input-method text arriving in the editor, before it is inserted; false: the editor
    /// must not take it.
    bool EdInputMethod(QInputMethodEvent* event);
    bool lsWordKeyDown(QKeyEvent* event);
    void lsWordExit();

    // platform::Window
    void showPrintProgress(bool shown) override;
    void setPrintProgress(const QString& text) override;
    void closeWindow() override;
    void showStatus(const QString& text) override;
    void showCellNamePanel(const QString& text) override;
    void setBusy(bool on) override;
    void processEvents() override;
    void beep() override;
    void gridChanged(platform::GridChange change) override;
    void setUndoCaption(const QString& caption) override;
    void setWindowTitle(const QString& title) override;
    void setPrintAreaIndicator(bool on) override;
    void resetStatusBarHeight() override;
    void setRecentFiles(const QStringList& paths) override;
    void setTypingMode(bool on) override;
    void setPickListMode(bool on) override;
    QString editorText() const override;
    void setEditorText(const QString& text) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void createComponents();
    void createCommands();
    void addCommand(const CommandEntry& entry, QMenu* menu);
    void addButton(const CommandEntry& entry);
    void connectGrid();
    void applyLayout();
    void applyCurrentCell();
    void viewSelectionChanged();
    void viewCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void updateVisibleCounts();
    /// The current cell's rectangle in the grid's coordinates, without its separator line.
    QRect currentCellRect() const;
    void widenEditorFor(const QString& text);
    void setEditorMenusEnabled(bool on);
    void showModeLabel(const QString& text, const QColor& color);
    void openPickList();
    void focusPickList(int index);
    void setPanelWidth();
    /// Where the window stands before the settings place it: a second running program
    /// starts a little below and to the right of the first.
    QPoint cascadedPosition(QPoint position) const;

    App& m_app;
    StartupOptions m_options;

    // Components, named as the commands refer to them.
    GridView* G = nullptr;
    EditorLine* Ed = nullptr;
    QListWidget* lsWord = nullptr;
    QLabel* lblMode = nullptr;
    QLabel* m_panel0 = nullptr;
    QLabel* m_panel1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu1 = nullptr;
    std::array<QMenu*, 6> m_menus{}; // by MenuId
    QAction* mnuFilesSep = nullptr;
    std::unique_ptr<WindowDialogs> m_dialogs;
    TfPrint* m_tfPrint = nullptr;
    QTimer* tmrWakeup = nullptr;
    QTimer* tmrHide = nullptr;
    std::array<QAction*, commands::CommandCount> m_menuActions{};
    std::array<QAction*, commands::CommandCount> m_popupActions{};
    std::array<QAction*, commands::CommandCount> m_buttonActions{};

    GridModel* m_model = nullptr;
    GridDelegate* m_delegate = nullptr;
    QStyle* m_classicStyle = nullptr;
    QStyle* m_gradientStyle = nullptr;
    int m_appliedGridStyle = -1;

    bool StartMinimized = false;
    bool HideOnMinimize = false;
    bool m_hiddenByMinimize = false;
    bool m_syncing = false;
    bool m_closing = false;
    /// Closing was asked while a long loop ran; it happens when the loop ends.
    bool m_closeDeferred = false;
    bool m_busyCursor = false;
    int m_viewTopRow = 1;
    int m_viewLeftCol = 1;
    int m_wheelDelta = 0;
    /// Started when a modal box returns; the window system's own activation that follows
    /// is the same return and is not counted twice.
    QElapsedTimer m_modalReturn;
};

} // namespace ui
