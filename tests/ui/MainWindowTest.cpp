// Start-up, activation, closing, wheel scrolling, the current cell and the status bar.
#include "ModalBoxes.h"
#include "sheet/Busy.h"
#include "core/Cells.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "ui/grid/EditorLine.h"
#include "ui/window/Startup.h"
#include "ui/window/TF.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Looks up the status bar label named Info.Panel plus n and returns its text. The tests read panel
// 0 for the current cell's name and panel 1 for the version, a message or the cell's entry.
QString panel(ui::TF& window, int n)
{
    const QString name = QStringLiteral("Info.Panel") + QString::number(n);
    return window.findChild<QLabel*>(name)->text();
}

// Builds a QStringList from UTF-8 literals so that the Japanese captions compare equal to the
// texts the widgets hold.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// Parsing stops taking options at the first plain argument. From then on every word is passed
// through unchanged, and "--" ends the options without being passed on.
TEST(StartupArgumentsTest, OptionsComeBeforeTheFileAndTheCell)
{
    struct Case {
        QStringList args;
        ui::ShowCommand show;
        QStringList rest;
    };
    const Case cases[] = {
        {{}, ui::ShowCommand::Normal, {}},
        {list({"a.mvx", "B12"}), ui::ShowCommand::Normal, list({"a.mvx", "B12"})},
        {list({"--minimized", "a.mvx"}), ui::ShowCommand::Minimized, list({"a.mvx"})},
        {list({"--maximized"}), ui::ShowCommand::Maximized, {}},
        {list({"--hidden", "a.mvx", "C3"}), ui::ShowCommand::Hidden, list({"a.mvx", "C3"})},
        // After the file everything is an argument, and "--" lets a file start with dashes.
        {list({"a.mvx", "--maximized"}), ui::ShowCommand::Normal, list({"a.mvx", "--maximized"})},
        {list({"--maximized", "--", "--odd.csv"}), ui::ShowCommand::Maximized, list({"--odd.csv"})},
    };
    // Joining the arguments with spaces names the failing case in gtest's output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ui::StartupOptions options = ui::ParseStartupArguments(c.args);
        EXPECT_EQ(options.show, c.show);
        EXPECT_EQ(options.arguments, c.rest);
    }
    // An unrecognised option is collected in unknown rather than passed through.
    EXPECT_EQ(ui::ParseStartupArguments(list({"--bogus", "x"})).unknown, list({"--bogus"}));
}

class MainWindowTest : public ::testing::Test {
protected:
    /// A small CSV file for the first argument.
    QString csvFile()
    {
        // Writes two CRLF-terminated rows into the fixture's temporary directory. Each call
        // rewrites the same file and returns its path.
        const QString path = dir.filePath(QStringLiteral("start.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("1,2\r\n3,4\r\n");
        return path;
    }
    QTemporaryDir dir;
    /// A window over an App of its own, as the program makes them; the Apps outlive the
    /// test's windows.
    std::unique_ptr<ui::TF> makeWindow(ui::StartupOptions options = {})
    {
        // The fixture owns the Apps, and ui::TF is built over a reference to one. Test locals and
        // the derived fixture's window are destroyed before this vector, so no window outlives its
        // App.
        apps.push_back(std::make_unique<App>(fakes.services()));
        return std::make_unique<ui::TF>(*apps.back(), std::move(options));
    }
    std::vector<std::unique_ptr<App>> apps;
    platform::FakePlatform fakes;
};

TEST_F(MainWindowTest, SecondArgumentMovesTheCurrentCellOnlyInsideTheGrid)
{
    struct Case {
        const char* cell;
        int col;
        int row;
    };
    // The core is one-based: B12 means column 2, row 12. A0, B99999 and B21 fall outside the
    // 20-row fresh sheet, so the cell stays at A1. Z20 shows the sheet reaches column 26, and
    // lowercase b3 is accepted as B3.
    const Case cases[] = {{"B12", 2, 12}, {"Z20", 26, 20}, {"A0", 1, 1},
                          {"B99999", 1, 1}, {"B21", 1, 1}, {"b3", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        ui::StartupOptions options;
        // A file that cannot be opened leaves the fresh sheet of 20 rows.
        options.arguments = QStringList{dir.filePath(QStringLiteral("missing.mvx")),
                                        QString::fromLatin1(c.cell)};
        auto window = makeWindow(options);
        // The first activation starts tmrWakeup at 100 ms because arguments were given. The test
        // then calls its handler directly instead of waiting for it.
        window->FormActivate();
        // Answers the box reporting that missing.mvx cannot be opened. Without it the handler's
        // modal box would block the test.
        AutoAnswerBoxes boxes; // whatever the file's opening has to say
        auto* wakeup = window->findChild<QTimer*>(QStringLiteral("tmrWakeup"));
        ASSERT_TRUE(wakeup->isActive());
        EXPECT_EQ(wakeup->interval(), 100);
        // The handler stops its own timer, so the timer runs only once.
        window->tmrWakeupTimer();
        EXPECT_FALSE(wakeup->isActive());
        EXPECT_EQ(window->app().grid.col, c.col);
        EXPECT_EQ(window->app().grid.row, c.row);
        // The view's model index is zero-based, hence the +1 against the core's one-based col and
        // row.
        const QModelIndex current = window->grid()->currentIndex();
        EXPECT_EQ(current.column() + 1, c.col);
        EXPECT_EQ(current.row() + 1, c.row);
        EXPECT_EQ(panel(*window, 0), core::CellName(c.col, c.row));
    }
}

// Here the window is really shown, so activation happens through the event loop. testwait::Until
// keeps events flowing until the timer has moved the cell to row 2.
TEST_F(MainWindowTest, WakeupTimerRunsOnceAfterTheFirstActivationOnlyWithArguments)
{
    ui::StartupOptions options;
    options.arguments = QStringList{csvFile(), QStringLiteral("B2")};
    auto window = makeWindow(options);
    AutoAnswerBoxes boxes;
    window->show();
    ASSERT_TRUE(testwait::Until([&] { return window->app().grid.row == 2; }));
    EXPECT_EQ(window->app().grid.col, 2);
    // Later activations do not start it again.
    window->FormActivate();
    EXPECT_FALSE(window->findChild<QTimer*>(QStringLiteral("tmrWakeup"))->isActive());

    auto plain = makeWindow();
    plain->FormActivate();
    EXPECT_FALSE(plain->findChild<QTimer*>(QStringLiteral("tmrWakeup"))->isActive());
}

// The show command is applied at construction. Hidden implies starting minimized, hiding on
// minimize and an already running tmrHide, whose handler hides the window.
TEST_F(MainWindowTest, ShowOptionsDecideTheStartingState)
{
    auto normal = makeWindow();
    EXPECT_FALSE(normal->startMinimized());
    EXPECT_FALSE(normal->findChild<QTimer*>(QStringLiteral("tmrHide"))->isActive());

    ui::StartupOptions maximized;
    maximized.show = ui::ShowCommand::Maximized;
    EXPECT_TRUE(makeWindow(maximized)->windowState() & Qt::WindowMaximized);

    ui::StartupOptions hidden;
    hidden.show = ui::ShowCommand::Hidden;
    auto window = makeWindow(hidden);
    EXPECT_TRUE(window->startMinimized());
    EXPECT_TRUE(window->hideOnMinimize());
    EXPECT_TRUE(window->findChild<QTimer*>(QStringLiteral("tmrHide"))->isActive());
    window->show();
    window->tmrHideTimer();
    EXPECT_FALSE(window->isVisible());
    // The sheet state was still set up by the first activation.
    EXPECT_TRUE(window->app().FirstActivationDone);
}

// Waiting for the window to become active ensures FormActivate ran before the panels are read.
TEST_F(MainWindowTest, ActivationWritesTheVersionAndGivesTheEditorTheFocus)
{
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(window->app().FirstActivationDone);
    EXPECT_EQ(panel(*window, 0), u"A1");
    EXPECT_EQ(panel(*window, 1), u"Mavix  Version 4.00");
    EXPECT_TRUE(window->editor()->hasFocus());
    // Returning from a message box counts as an activation.
    window->showStatus(QStringLiteral("x"));
    answerNextBox(QStringLiteral("キャンセル"));
    window->runCommand(ui::CommandId::New);
    EXPECT_EQ(panel(*window, 1), u"Mavix  Version 4.00");
}

TEST_F(MainWindowTest, StatusBarPanelAndHeightFollowItsFont)
{
    auto window = makeWindow();
    window->FormActivate();
    // Panel 0 is four font pixels wide and the bar is one and a half font pixels high plus 4. At
    // px = 12 the panel is 48 wide and the bar 18 + 4 = 22. At px = 13, 19.5 rounds to even under
    // the default rounding mode, giving 20 + 4 = 24.
    const int px = QFontInfo(window->statusBar()->font()).pixelSize();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Info.Panel0"))->width(), 4 * px);
    EXPECT_EQ(window->statusBar()->height(), int(std::nearbyint(px * 1.5)) + 4);
}

// An unmodified sheet closes without any box. The window still reports the close to the help
// service.
TEST_F(MainWindowTest, CloseAsksOnlyWhenModified)
{
    auto window = makeWindow();
    window->show();
    AutoAnswerBoxes boxes;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(boxes.answered, 0);
    EXPECT_TRUE(fakes.help.calls.contains(QStringLiteral("close")));
}

TEST_F(MainWindowTest, CancelAndAFailedSaveKeepTheProgramRunning)
{
    auto window = makeWindow();
    window->show();
    window->app().sheet.Modified = true;
    // Stored with the leading backspace, the form typing leaves in a cell, as the later test on
    // moving while typing shows.
    window->app().sheet.CellText[1][1] = QStringLiteral("\babc");

    auto box = answerNextBox(QStringLiteral("キャンセル"));
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->caption, u"Mavixの終了");
    EXPECT_EQ(box->text, u"データが変更されていますが\n保存して終了しますか？");
    // The desktop's own convention orders the buttons.
    QStringList buttons = box->buttons;
    // Both lists are sorted because only the set of buttons is fixed, not their order.
    buttons.sort();
    QStringList wanted = list({"保存(&S)", "破棄(&D)", "キャンセル"});
    wanted.sort();
    EXPECT_EQ(buttons, wanted);
    EXPECT_EQ(box->defaultButton, u"保存(&S)");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fakes.help.calls.contains(QStringLiteral("close")));

    // No file name and a cancelled save dialog: the save does not happen.
    box = answerNextBox(QStringLiteral("保存(&S)"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(box->seen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->app().sheet.CellText[1][1], u"\babc");
    EXPECT_TRUE(window->app().sheet.Modified);

    // Discarding lets the close go through. Only then does the help service get its "close" call.
    box = answerNextBox(QStringLiteral("破棄(&D)"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(box->seen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fakes.help.calls.contains(QStringLiteral("close")));
}

// Each further running program shifts the saved place by 24 in x and y: instance 1 gives 124,104
// and instance 3 gives 100 + 72 = 172, 80 + 72 = 152. From 680,440 a 600×360 window already
// touches the 1280×800 screen's corner, so the step is subtracted, giving 656,416.
TEST(CascadeTest, ASecondProgramStartsBesideTheFirst)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize size(600, 360);
    struct Case {
        QPoint saved;
        int instance;
        QPoint expected;
    };
    const Case cases[] = {
        {{100, 80}, 0, {100, 80}},  // the first program: where it was left
        {{100, 80}, 1, {124, 104}}, // one step down and right per running program
        {{100, 80}, 3, {172, 152}},
        {{680, 440}, 1, {656, 416}}, // at the screen's corner: the other way
        {{-50, -50}, 0, {-50, -50}}, // the first keeps even an odd saved place
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::CascadedPosition(c.saved, c.instance, screen, size), c.expected)
            << c.instance;
}

// While the BusyGuard lives, the App counts as inside a long loop. Closing is refused and
// remembered, and a message goes to panel 1.
TEST_F(MainWindowTest, ClosingDuringALongLoopWaitsForItsEnd)
{
    auto window = makeWindow();
    window->show();
    App& app = window->app();
    {
        sheet::BusyGuard busy(app);
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(panel(*window, 1), u"処理が終わってから終了します.");
        EXPECT_FALSE(fakes.help.calls.contains(QStringLiteral("close")));
        // The buttons that would change the sheet are greyed meanwhile; help is not.
        EXPECT_FALSE(window->buttonAction(2)->isEnabled());
        EXPECT_TRUE(window->buttonAction(31)->isEnabled());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // Keys typed now start no entry.
        window->editor()->setFocus();
        QTest::keyClicks(window->editor(), QStringLiteral("12"));
        // Typed keys are dropped, so InputMode stays 0 and the editor stays empty.
        EXPECT_EQ(app.InputMode, 0);
        EXPECT_TRUE(window->editor()->text().isEmpty());
    }
    // Leaving the guard's scope restores the cursor and the buttons. The remembered close then
    // runs by itself, which Until waits for.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->buttonAction(2)->isEnabled());
    EXPECT_TRUE(testwait::Until([&] { return !window->isVisible(); }));
    EXPECT_TRUE(fakes.help.calls.contains(QStringLiteral("close")));
}

TEST_F(MainWindowTest, OpeningACsvFileLeavesTheNormalCursor)
{
    const QString csv = dir.filePath(QStringLiteral("x.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1,2\r\n");
    file.close();
    auto window = makeWindow();
    window->show();
    // The fake file dialog hands back this path when the Open command asks for a file.
    fakes.fileDialogs.openAnswers.push_back(csv);
    window->runCommand(ui::CommandId::Open);
    EXPECT_EQ(window->app().sheet.FileName, csv);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, DialogsAndMessageBoxesOfferNoMinimizeOrMaximize)
{
    auto window = makeWindow();
    window->show();
    // Dialogs must keep only the close button in their title bar.
    const auto noMinMax = [](QWidget* w) {
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    };
    // The message box New shows is checked and rejected so that the command returns.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        noMinMax(box);
        box->reject();
    });
    window->runCommand(ui::CommandId::New);
    for (ui::CommandId id : {ui::CommandId::Insert, ui::CommandId::Font}) {
        // The recorded title is non-empty only if a dialog actually opened for the command. A
        // dialog left open is rejected by actOnNextDialog.
        const auto seen = actOnNextDialog([&](QDialog* dialog) { noMinMax(dialog); });
        window->runCommand(id);
        EXPECT_FALSE(seen->isEmpty());
    }
}

class GridWindowTest : public MainWindowTest {
protected:
    // A 600×360 window over 100 rows leaves rows below the view, so there is room to scroll.
    // ResizeSheet and RefreshHeaders carry the new size into the view, and the short wait lets the
    // layout settle.
    GridWindowTest()
    {
        window = makeWindow();
        window->resize(600, 360);
        window->show();
        App& app = window->app();
        app.sheet.SheetRows = 100;
        sheet::ResizeSheet(app);
        sheet::RefreshHeaders(app);
        QTest::qWait(10);
    }
    QTableView* grid() { return window->grid(); }
    // Takes one-based column and row like the core and converts them to the model's zero-based
    // index.
    QPoint cellCenter(int c, int r)
    {
        return grid()->visualRect(grid()->model()->index(r - 1, c - 1)).center();
    }
    // Sends a synthetic vertical wheel event to the viewport over cell B3. Negative deltas scroll
    // down, and Qt counts 120 as one notch.
    void wheel(int delta)
    {
        const QPointF pos = cellCenter(2, 3);
        QWheelEvent event(pos, grid()->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &event);
    }
    std::unique_ptr<ui::TF> window;
};

// Starting at the top, one notch down moves the bar to 1, so topRow becomes 2, one more than the
// zero-based bar value. A notch down and one up cancel out. Two half notches of -60 add up to one
// row, and the current cell stays at row 1 throughout. With the Wheel setting off, neither 120 nor
// 360 scrolls.
TEST_F(GridWindowTest, OneWheelNotchScrollsOneRowAndKeepsTheCurrentCell)
{
    QScrollBar* bar = grid()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(window->app().grid.topRow, 2);
    wheel(-120);
    wheel(120);
    EXPECT_EQ(bar->value(), 1);
    // Half notches add up.
    wheel(-60);
    EXPECT_EQ(bar->value(), 1);
    wheel(-60);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(window->app().grid.row, 1);
    EXPECT_EQ(grid()->currentIndex().row(), 0);

    window->app().settings.Wheel = false;
    wheel(-120);
    wheel(-360);
    EXPECT_EQ(bar->value(), 2);
}

// A click makes the cell current and selects just that cell. Panel 1 shows the entry as stored:
// the formula and the leading quote unchanged, but without the leading backspace.
TEST_F(GridWindowTest, ClickingACellShowsItsNameAndEntry)
{
    App& app = window->app();
    app.sheet.CellText[3][4] = QStringLiteral("=A1+1");
    app.sheet.CellText[2][2] = QStringLiteral("'abc");
    app.sheet.CellText[1][5] = QStringLiteral("\b日本");
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(3, 4));
    EXPECT_EQ(app.grid.col, 3);
    EXPECT_EQ(app.grid.row, 4);
    EXPECT_EQ(app.grid.selection, (core::CellBlock{3, 3, 4, 4}));
    EXPECT_EQ(panel(*window, 0), u"C4");
    EXPECT_EQ(panel(*window, 1), u"=A1+1");
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    EXPECT_EQ(panel(*window, 1), u"'abc");
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(1, 5));
    EXPECT_EQ(panel(*window, 1), u"日本");
    EXPECT_TRUE(window->editor()->hasFocus());
}

// Press on B2, move with the left button held to D5, then release. The core's selection becomes
// columns 2 to 4 and rows 2 to 5, while the current cell stays where the press was.
TEST_F(GridWindowTest, DraggingSelectsARangeThatTheCoreSees)
{
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cellCenter(2, 2));
    QMouseEvent move(QEvent::MouseMove, cellCenter(4, 5),
                     grid()->viewport()->mapToGlobal(cellCenter(4, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &move);
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cellCenter(4, 5));
    EXPECT_EQ(window->app().grid.selection, (core::CellBlock{2, 4, 2, 5}));
    EXPECT_EQ(window->app().grid.col, 2);
    EXPECT_EQ(window->app().grid.row, 2);
}

// gridChanged pushes the core's current cell and selection into the view. E60 becomes index (59,
// 4), and columns 4 to 5 by rows 58 to 60 give 2 × 3 = 6 selected indexes.
TEST_F(GridWindowTest, ACommandMovingTheCurrentCellMovesTheView)
{
    App& app = window->app();
    app.grid.col = 5;
    app.grid.row = 60;
    app.grid.selection = core::CellBlock{4, 5, 58, 60};
    window->gridChanged(platform::GridChange::CurrentCell);
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(59, 4));
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes().size(), 6);
    EXPECT_EQ(panel(*window, 0), u"E60");
    // The view scrolled to the cell and reports its top row back.
    EXPECT_LE(app.grid.topRow, 60);
    EXPECT_GE(app.grid.topRow + app.grid.visibleRows, 60);

    // A top row set by the command (page down) is taken as it is.
    app.grid.topRow = 40;
    app.grid.row = 40;
    app.grid.selection = core::CellBlock{5, 5, 40, 40};
    window->gridChanged(platform::GridChange::CurrentCell);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), 39);
    EXPECT_EQ(app.grid.topRow, 40);
}

// With InputMode 1 the editor's text belongs to the current cell A1. Clicking C3 commits it there
// first and ends the entry, then moves on.
TEST_F(GridWindowTest, MovingWhileTypingCommitsToTheCellBeingLeft)
{
    App& app = window->app();
    app.InputMode = 1;
    window->editor()->setText(QStringLiteral("abc"));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(3, 3));
    EXPECT_EQ(app.sheet.CellText[1][1], QStringLiteral("\babc"));
    EXPECT_TRUE(app.sheet.CellText[3][3].isEmpty());
    EXPECT_EQ(app.InputMode, 0);
    EXPECT_EQ(app.grid.col, 3);
    EXPECT_EQ(panel(*window, 0), u"C3");
}

// The dialog hook is registered before Shift+Insert because the Insert dialog runs modally and the
// key click does not return until the hook rejects it.
TEST_F(GridWindowTest, MenuShortcutsReachTheirItemsWhileTheEditorIsIdle)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->editor()->setFocus();
    QSignalSpy undo(window->menuAction(ui::CommandId::Undo), &QAction::triggered);
    QSignalSpy insert(window->menuAction(ui::CommandId::Insert), &QAction::triggered);
    QTest::keyClick(window->editor(), Qt::Key_Z, Qt::ControlModifier);
    const auto dialog = actOnNextDialog(nullptr);
    QTest::keyClick(window->editor(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(*dialog, u"行／列の挿入");
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(insert.count(), 1);
}

// The signal is emitted directly, the same way a right click would trigger it. While typing the
// request is ignored, and while idle the popup opens without moving the current cell from A1.
TEST_F(GridWindowTest, RightClickOpensNothingWhileTyping)
{
    App& app = window->app();
    app.InputMode = 1;
    emit grid()->customContextMenuRequested(cellCenter(2, 2));
    EXPECT_FALSE(window->popupMenu()->isVisible());
    app.InputMode = 0;
    emit grid()->customContextMenuRequested(cellCenter(2, 2));
    EXPECT_TRUE(window->popupMenu()->isVisible());
    window->popupMenu()->hide();
    EXPECT_EQ(app.grid.col, 1);
    // The menu key reaches the editor, which stands for the grid while idle.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2),
                          window->editor()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(window->editor(), &key);
    EXPECT_TRUE(window->popupMenu()->isVisible());
    window->popupMenu()->hide();
}

} // namespace
