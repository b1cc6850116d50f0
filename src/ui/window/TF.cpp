/*
 * The main window. It builds the grid, editor, pick list, mode label, status panels and timers,
 * and publishes itself and its dialogs through the App's services. FormActivate runs on window
 * activation: on the first call it resets the sheet state, and on every call it reapplies the
 * toolbar, grid design and status. An activation less than 500 ms after a modal return counts as
 * that return's echo and is skipped. tmrHide carries out a minimized or hidden start, and
 * tmrWakeup opens the start file. Closing records the window state, then asks
 * commands::CloseQuery; a close during a busy loop is deferred.
 */
#include "ui/window/TF.h"
#include "ui/window/WindowDialogs.h"

#include "core/Cells.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "commands/Commands.h"
#include "sheet/Busy.h"
#include "files/FileCommands.h"
#include "settings/Settings.h"
#include "ui/grid/EditorLine.h"
#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace ui {

namespace {

/// A window-system activation this soon after a modal box returned belongs to that return.
constexpr int ModalActivationWindowMs = 500;

/// Holds the grid and lays it over the whole client area; Ed, lsWord and lblMode are placed
/// by hand on top of (or, for Ed while idle, behind) it.
class GridArea : public QWidget {
public:
    using QWidget::QWidget;
    // Until this is set, resizes do not touch the grid.
    QWidget* grid = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (grid)
            grid->setGeometry(rect());
    }
};

} // namespace

TF::TF(App& app, StartupOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_options(std::move(options))
{
    // The dialogs and this window are published to the App before FormCreate, so code run during
    // building can already reach them.
    m_dialogs = std::make_unique<WindowDialogs>(m_app, *this);
    m_app.services.window = this;
    m_app.services.dialogs = m_dialogs.get();
    FormCreate();
}

TF::~TF()
{
    // Set first, so an activation that arrives during destruction does not run FormActivate.
    m_closing = true;
    setBusyCursor(false);
    // The App outlives the window, but must not reach it once it is gone.
    if (m_app.services.window == this)
        m_app.services.window = nullptr;
    if (m_app.services.dialogs == m_dialogs.get())
        m_app.services.dialogs = nullptr;
}

QTableView* TF::grid() const
{
    return G;
}

void TF::FormCreate()
{
    QMainWindow::setWindowTitle(QStringLiteral("Mavix"));
    // Cleared, so the next show or activation performs the first-activation work.
    m_app.FirstActivationDone = false;
    StartMinimized = false;
    HideOnMinimize = false;
    switch (m_options.show) {
    case ShowCommand::Minimized: StartMinimized = true; break;
    case ShowCommand::Hidden:
        StartMinimized = true;
        HideOnMinimize = true;
        break;
    case ShowCommand::Maximized:
    case ShowCommand::Normal: break;
    }
    // This default size and place are replaced below by the saved geometry, unless the window
    // starts maximized.
    resize(600, 360);
    move(0, 0);
    if (m_options.show == ShowCommand::Maximized)
        setWindowState(Qt::WindowMaximized);
    createComponents();
    createCommands();
    settings::UserSettings& user = m_app.settings;
    // The window state and screen size are set from the start option before the settings are
    // loaded.
    user.windowState = m_options.show == ShowCommand::Maximized
        ? settings::WindowState::Maximized
        : settings::WindowState::Normal;
    if (const QScreen* shown = screen())
        user.screenSize = shown->size();
    settings::LoadSettings(m_app);
    // The grid font and the toolbar choice take effect at the first activation.
    if (user.windowState != settings::WindowState::Maximized) {
        // The saved position moves by the cascade step for this instance; the saved size is
        // applied unchanged.
        move(cascadedPosition(user.windowGeometry.topLeft()));
        resize(user.windowGeometry.size());
    }
    // While idle, Ed stays behind the grid.
    Ed->lower();
    // Minimizing or hiding waits 100 ms on tmrHide instead of happening during construction.
    if (StartMinimized)
        tmrHide->start();
}

void TF::createComponents()
{
    auto* area = new GridArea(this);
    setCentralWidget(area);

    G = new GridView(*this, area);
    G->setObjectName(QStringLiteral("G"));
    area->grid = G;
    m_model = new GridModel(m_app, this);
    G->setModel(m_model);
    m_delegate = new GridDelegate(m_app, G);
    G->setItemDelegate(m_delegate);

    Ed = new EditorLine(*this, area);
    Ed->setObjectName(QStringLiteral("Ed"));
    Ed->setFrame(false);

    lsWord = new QListWidget(area);
    lsWord->setObjectName(QStringLiteral("lsWord"));
    // The items come sorted by the Japanese collation; the widget keeps that order.
    lsWord->setSortingEnabled(false);
    lsWord->setFrameShape(QFrame::NoFrame);
    lsWord->setUniformItemSizes(true);
    // Long texts are cut at the list's edge, as in the grid, not shortened with an ellipsis.
    lsWord->setTextElideMode(Qt::ElideNone);
    lsWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Key presses and focus loss on the list are routed to eventFilter.
    lsWord->installEventFilter(this);
    lsWord->hide();

    lblMode = new QLabel(QStringLiteral(" 入力中 "), area);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setAlignment(Qt::AlignCenter);
    lblMode->setFrameShape(QFrame::Box);
    lblMode->setAutoFillBackground(true);
    QPalette modePalette = lblMode->palette();
    modePalette.setColor(QPalette::Window, Qt::yellow);
    modePalette.setColor(QPalette::WindowText, Qt::black);
    lblMode->setPalette(modePalette);
    lblMode->adjustSize();
    lblMode->move(0, 0);
    lblMode->hide();

    statusBar()->setObjectName(QStringLiteral("Info"));
    m_panel0 = new QLabel(this);
    m_panel0->setObjectName(QStringLiteral("Info.Panel0"));
    m_panel1 = new QLabel(this);
    m_panel1->setObjectName(QStringLiteral("Info.Panel1"));
    for (QLabel* panel : {m_panel0, m_panel1})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(m_panel0);
    statusBar()->addWidget(m_panel1, 1);
    setPanelWidth();

    tmrWakeup = new QTimer(this);
    tmrWakeup->setObjectName(QStringLiteral("tmrWakeup"));
    tmrHide = new QTimer(this);
    tmrHide->setObjectName(QStringLiteral("tmrHide"));
    // Both timers fire once, 100 ms after they start.
    for (QTimer* timer : {tmrWakeup, tmrHide}) {
        timer->setInterval(100);
        timer->setSingleShot(true);
    }
    connect(tmrWakeup, &QTimer::timeout, this, &TF::tmrWakeupTimer);
    connect(tmrHide, &QTimer::timeout, this, &TF::tmrHideTimer);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Switching to the program brings a window hidden by minimizing back.
                if (state == Qt::ApplicationActive && HideOnMinimize && m_hiddenByMinimize)
                    showFromHiding();
            });
    // Needs G's selection model, so it must come after setModel.
    connectGrid();
}

void TF::FormActivate()
{
    App& app = m_app;
    const bool first = !app.FirstActivationDone;
    // Only the first activation resets the sheet state; later ones just reapply looks and status.
    if (first)
        files::ResetSheetState(app);
    ApplyToolbarButtons();
    ApplyGridDesign(app.settings.GridStyle);
    setPanelWidth();
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("Mavix  Version 4.00"));
    refreshCommands();
    Ed->setFocus();
    // The start file is opened only after the first activation, and after a further 100 ms on
    // tmrWakeup.
    if (first && !m_options.arguments.isEmpty())
        tmrWakeup->start();
    app.FirstActivationDone = true;
    if (first)
        G->viewport()->update();
}

void TF::modalReturned()
{
    // Some window managers leave the keyboard nowhere when a dialog over a dialog closes.
    if (isVisible() && !isMinimized()) {
        raise();
        activateWindow();
    }
    FormActivate();
    // Started after FormActivate, so the window-system activation that follows within 500 ms is
    // skipped as its echo.
    m_modalReturn.start();
}

void TF::showFromHiding()
{
    // Cleared before showing, so FormCloseQuery and the application-state handler no longer treat
    // the window as hidden.
    m_hiddenByMinimize = false;
    showNormal();
    raise();
    activateWindow();
}

void TF::tmrWakeupTimer()
{
    tmrWakeup->stop();
    App& app = m_app;
    if (m_options.arguments.isEmpty())
        return;
    // The first argument is the file and the optional second one is the cell name; the cell name
    // is empty when absent.
    files::OpenStartupFile(app, m_options.arguments[0],
                           m_options.arguments.size() > 1 ? m_options.arguments[1] : QString());
}

void TF::tmrHideTimer()
{
    tmrHide->stop();
    // A hidden start hides the window and marks it hidden by minimizing, so FormCloseQuery records
    // Minimized; other starts simply minimize.
    if (HideOnMinimize) {
        m_hiddenByMinimize = true;
        hide();
    } else {
        showMinimized();
    }
}

bool TF::FormCloseQuery()
{
    settings::UserSettings& user = m_app.settings;
    // The geometry is stored only in the normal state, so closing while maximized or minimized
    // keeps the last normal geometry.
    if (windowState() & Qt::WindowMaximized) {
        user.windowState = settings::WindowState::Maximized;
    } else if ((windowState() & Qt::WindowMinimized) || m_hiddenByMinimize) {
        user.windowState = settings::WindowState::Minimized;
    } else {
        user.windowState = settings::WindowState::Normal;
        user.windowGeometry = QRect(pos(), size());
    }
    return commands::CloseQuery(m_app);
}

bool TF::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_closing) {
        // For example, a modal return at 0 ms followed by activation at 300 ms is an echo and is
        // skipped; at 600 ms FormActivate runs. The timer is invalidated either way, so at most
        // one activation per return is skipped.
        const bool echo = m_modalReturn.isValid()
            && m_modalReturn.elapsed() < ModalActivationWindowMs;
        m_modalReturn.invalidate();
        if (!echo)
            FormActivate();
    }
    return QMainWindow::event(event);
}

void TF::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first activation must happen even when the window system never activates the
    // window (started minimized, or no window manager).
    if (!m_app.FirstActivationDone)
        FormActivate();
}

void TF::closeEvent(QCloseEvent* event)
{
    // A long loop is changing the sheet: the close question comes when it has ended.
    if (sheet::IsBusy(m_app)) {
        // setBusy(false) sees this flag and posts the close again once the loop ends.
        m_closeDeferred = true;
        sheet::ShowStatus(m_app, QStringLiteral("処理が終わってから終了します."));
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set on accept, so activations during teardown skip FormActivate.
    m_closing = true;
    event->accept();
}

void TF::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && HideOnMinimize
        && (windowState() & Qt::WindowMinimized) && isVisible()) {
        m_hiddenByMinimize = true;
        // The hide is posted to the event loop rather than done inside the state-change handler.
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

void TF::wheelEvent(QWheelEvent* event)
{
    scrollByWheel(event);
}

bool TF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lsWord) {
        // A key that lsWordKeyDown handles is consumed; other keys reach the list.
        if (event->type() == QEvent::KeyPress && lsWordKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            lsWordExit();
    }
    return QMainWindow::eventFilter(watched, event);
}

QPoint TF::cascadedPosition(QPoint position) const
{
    const QScreen* shown = screen();
    if (!shown)
        return position;
    // Room on the available screen area is checked with the saved window size, not the current
    // one.
    return CascadedPosition(position, m_options.instance, shown->availableGeometry(),
                            m_app.settings.windowGeometry.size());
}

void TF::setPanelWidth()
{
    const int height = QFontInfo(statusBar()->font()).pixelSize();
    // The cell-name panel is four font heights wide; for example, a 12 px font gives 48 px.
    m_panel0->setFixedWidth(4 * height);
}

void TF::resetStatusBarHeight()
{
    // For example, 13 px gives 19.5, which rounds to 20, for a height of 24; 15 px gives 22.5,
    // which rounds to 22, for a height of 26.
    const int height = QFontInfo(statusBar()->font()).pixelSize();
    // Halves round to even, as the nearest-integer rounding of the platform does.
    statusBar()->setFixedHeight(int(std::nearbyint(height * 1.5)) + 4);
}

} // namespace ui
