// The in-place editor driven by real key and input-method events: its modes as the window
// shows them, the key table, Japanese input and undo.
#include "EditorWindowFixture.h"
#include "ModalBoxes.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using ui::CommandId;

// The four menus that typing locks; the help menu is not among them.
QStringList menuNames()
{
    return {QStringLiteral("FileMenu"), QStringLiteral("EditMenu"), QStringLiteral("DataMenu"),
            QStringLiteral("SetMenu")};
}

class EditorWidgetTest : public EditorWindowTest {
protected:
    QMenu* menu(const char* name) { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    /// Which of the four editing menus, the toolbar buttons and the help menu are usable.
    void expectCommandsEnabled(bool on)
    {
        for (const QString& name : menuNames()) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(window->findChild<QMenu*>(name)->menuAction()->isEnabled(), on);
        }
        EXPECT_TRUE(menu("HelpMenu")->menuAction()->isEnabled());
        const QList<QAction*> buttons = window->toolBar()->actions();
        // At least three actions are needed so that the closing separator and the help button can
        // be indexed.
        ASSERT_GE(buttons.size(), 3);
        // The buttons of the commands built so far; the others are greyed in any mode.
        const QStringList built = {u"btP1"_s,  u"btP2"_s,  u"btP3"_s,  u"btP4"_s,  u"btP5"_s,
                                   u"btP6"_s,  u"btP7"_s,  u"btP8"_s,  u"btP9"_s,  u"btP10"_s,
                                   u"btP11"_s, u"btP12"_s, u"btP13"_s, u"btP14"_s, u"btP16"_s,
                                   u"btP17"_s, u"btP18"_s, u"btP19"_s, u"btP20"_s, u"btP21"_s,
                                   u"btP22"_s, u"btP23"_s, u"btP24"_s, u"btP25"_s, u"btP26"_s,
                                   u"btP27"_s, u"btP28"_s, u"btP29"_s, u"btP30"_s};
        // A hidden button counts as disabled whatever its own state.
        for (qsizetype i = 0; i + 2 < buttons.size(); ++i)
            if (buttons[i]->isVisible() && !buttons[i]->isSeparator()) {
                // The loop stops before the last two actions, the separator and btP31. btP15 is
                // not in built, so it may never be enabled.
                const QString name = buttons[i]->objectName();
                // A visible button is enabled only when the commands are on and its command is in
                // built.
                EXPECT_EQ(buttons[i]->isEnabled(), on && built.contains(name))
                    << name.toStdString();
            }
        // The final separator and the help button stay usable.
        EXPECT_TRUE(buttons[buttons.size() - 2]->isSeparator());
        // Help stays usable even while typing.
        EXPECT_TRUE(buttons.back()->isEnabled());
        EXPECT_EQ(buttons.back()->objectName(), u"btP31");
    }
};

TEST_F(EditorWidgetTest, TypingShowsTheModeAndLocksTheCommandsUntilEnter)
{
    go(2, 3);
    type(QStringLiteral("abc"));
    // InputMode is 1 while an entry is being typed and 0 when idle.
    EXPECT_EQ(app().InputMode, 1);
    EXPECT_EQ(ed()->text(), u"abc");
    // The editor lies over the cell, 4 pixels larger, in front of the grid.
    const QRect cell = cellRect(2, 3);
    // The editor starts at the cell's top-left corner, 4 pixels wider and taller than the cell.
    EXPECT_EQ(ed()->geometry(), QRect(cell.topLeft(), cell.size() + QSize(4, 4)));
    EXPECT_TRUE(ed()->hasFocus());
    QLabel* label = window->modeLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), u" 入力中 ");
    // The mode label has a yellow background and sits at the window's origin.
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(label->pos(), QPoint(0, 0));
    expectCommandsEnabled(false);
    // A context-menu request over the grid does not open the popup while typing.
    emit grid()->customContextMenuRequested(cellRect(2, 2).center());
    EXPECT_FALSE(window->popupMenu()->isVisible());
    // Menu shortcuts of the locked menus do not run while typing.
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(fakes.fileDialogs.openTitles.isEmpty());
    EXPECT_EQ(app().InputMode, 1);

    // Return commits and stays in the cell. CellText holds the stored form given by entry(), while
    // GridText and the model hold the plain text.
    key(Qt::Key_Return);
    EXPECT_EQ(sheet().CellText[2][3], entry(QStringLiteral("abc")));
    EXPECT_EQ(sheet().GridText[2][3], u"abc");
    // Model index (2, 1) is row 3, column 2, since both count from 0.
    EXPECT_EQ(grid()->model()->index(2, 1).data().toString(), u"abc");
    EXPECT_EQ(panel(1), u"abc");
    EXPECT_EQ(app().grid.col, 2);
    EXPECT_EQ(app().grid.row, 3);
    EXPECT_EQ(app().InputMode, 0);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(ed()->text().isEmpty());
    EXPECT_TRUE(ed()->hasFocus());
    expectCommandsEnabled(true);
    // Idle again, the shortcut opens: first the question about the changed sheet.
    const auto box = answerNextBox(QStringLiteral("破棄(&D)"));
    key(Qt::Key_O, Qt::ControlModifier); // the fake dialog is cancelled
    EXPECT_TRUE(box->seen);
    // Exactly one open dialog was shown, and the fake cancelled it.
    EXPECT_EQ(fakes.fileDialogs.openTitles.size(), 1);
}

TEST_F(EditorWidgetTest, KeysWhileTypingCommitAndMoveWithinTheSheet)
{
    // Twenty rows, so the cases' last row is 20.
    setRows(20);
    struct Case {
        const char* name;
        int col, row;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toCol, toRow;
    };
    // Shift+Enter and PgDn move one column right but stay in Z, which is column 26. Up and Down
    // stop at row 1 and at row 20.
    const Case cases[] = {
        {"Enter stays", 3, 3, Qt::Key_Return, Qt::NoModifier, 3, 3},
        {"keypad Enter stays", 3, 3, Qt::Key_Enter, Qt::KeypadModifier, 3, 3},
        {"Shift+Enter right", 3, 3, Qt::Key_Return, Qt::ShiftModifier, 4, 3},
        {"Shift+Enter in Z stays", 26, 3, Qt::Key_Return, Qt::ShiftModifier, 26, 3},
        {"PgDn right", 3, 3, Qt::Key_PageDown, Qt::NoModifier, 4, 3},
        {"PgDn in Z stays", 26, 5, Qt::Key_PageDown, Qt::NoModifier, 26, 5},
        {"Up", 3, 3, Qt::Key_Up, Qt::NoModifier, 3, 2},
        {"Up in row 1 stays", 3, 1, Qt::Key_Up, Qt::NoModifier, 3, 1},
        {"Down", 3, 3, Qt::Key_Down, Qt::NoModifier, 3, 4},
        {"Down in the last row stays", 3, 20, Qt::Key_Down, Qt::NoModifier, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go(c.col, c.row);
        type(QStringLiteral("=sum(a1:a3)"));
        key(c.key, c.mods);
        // The formula typed in lower case is stored upper-cased, with no extra mark.
        EXPECT_EQ(sheet().CellText[c.col][c.row], u"=SUM(A1:A3)");
        EXPECT_EQ(app().grid.col, c.toCol);
        EXPECT_EQ(app().grid.row, c.toRow);
        EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(c.toRow - 1, c.toCol - 1));
        // Panel 0 shows the name of the new current cell.
        EXPECT_EQ(panel(0), core::CellName(c.toCol, c.toRow));
        EXPECT_EQ(app().InputMode, 0);
        // Cleared so that every case commits into an empty cell.
        sheet().CellText[c.col][c.row].clear();
    }
}

TEST_F(EditorWidgetTest, CaretKeysStayInTheEditorAndEscDiscards)
{
    put(2, 2, entry(QStringLiteral("old")));
    go(1, 1);
    type(QStringLiteral("5"));
    // This commit leaves the undo record and the undo caption naming A1; both are saved to show
    // that Escape leaves them alone.
    key(Qt::Key_Return); // the undo record now names A1
    const core::undodata before = sheet().UndoData;
    const QString caption = window->menuAction(CommandId::Undo)->text();

    go(2, 2);
    type(QStringLiteral("ac"));
    // Arrows, Home and End move the caret inside the editor: "ac", Left, "b" gives "abc", then
    // Home, "x" gives "xabc", and the cell does not change.
    key(Qt::Key_Left);
    type(QStringLiteral("b"));
    key(Qt::Key_Home);
    type(QStringLiteral("x"));
    key(Qt::Key_End);
    EXPECT_EQ(ed()->text(), u"xabc");
    EXPECT_EQ(app().grid.col, 2);
    // Escape discards the typed text. The cell keeps "old", and the undo record and caption still
    // name A1.
    key(Qt::Key_Escape);
    EXPECT_EQ(app().InputMode, 0);
    EXPECT_EQ(sheet().CellText[2][2], entry(QStringLiteral("old")));
    EXPECT_EQ(sheet().GridText[2][2], u"old");
    EXPECT_EQ(sheet().UndoData.col, before.col);
    EXPECT_EQ(sheet().UndoData.row, before.row);
    EXPECT_EQ(sheet().UndoData.str, before.str);
    EXPECT_EQ(window->menuAction(CommandId::Undo)->text(), caption);
    EXPECT_TRUE(ed()->text().isEmpty());
    EXPECT_FALSE(window->modeLabel()->isVisible());
}

TEST_F(EditorWidgetTest, IdleMovementStopsAtTheSheetsEdges)
{
    // Thirty rows, so Ctrl+Down ends at row 30.
    setRows(30);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int col, row;
    };
    // Starting at A1: Left and Up stay put, Ctrl+Right jumps to Z and Ctrl+Down to row 30,
    // Ctrl+Left and Ctrl+Up go back to column A and row 1. End leaves A2 unchanged, and Home from
    // B2 returns to A1.
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, 1, 1},        {Qt::Key_Up, Qt::NoModifier, 1, 1},
        {Qt::Key_Right, Qt::NoModifier, 2, 1},       {Qt::Key_Down, Qt::NoModifier, 2, 2},
        {Qt::Key_Right, Qt::ControlModifier, 26, 2}, {Qt::Key_Right, Qt::NoModifier, 26, 2},
        {Qt::Key_Down, Qt::ControlModifier, 26, 30}, {Qt::Key_Down, Qt::NoModifier, 26, 30},
        {Qt::Key_Left, Qt::ControlModifier, 1, 30},  {Qt::Key_Up, Qt::ControlModifier, 1, 1},
        {Qt::Key_Down, Qt::NoModifier, 1, 2},        {Qt::Key_End, Qt::NoModifier, 1, 2},
        {Qt::Key_Right, Qt::NoModifier, 2, 2},       {Qt::Key_Home, Qt::NoModifier, 1, 1},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        key(s.key, s.mods);
        EXPECT_EQ(app().grid.col, s.col);
        EXPECT_EQ(app().grid.row, s.row);
        EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(s.row - 1, s.col - 1));
        // The hidden editor follows the current cell, and the view shows it.
        EXPECT_EQ(ed()->pos(), cellRect(s.col, s.row).topLeft());
        EXPECT_TRUE(
            grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex())));
        EXPECT_EQ(app().InputMode, 0);
        EXPECT_TRUE(ed()->text().isEmpty());
    }
}

TEST_F(EditorWidgetTest, PageKeysMoveByTheFullyVisibleRows)
{
    go(3, 2);
    // v is the count of fully visible rows.
    const int v = app().grid.visibleRows;
    ASSERT_GT(v, 3);
    // From row 2, PgDn sets both the top row and the current row to 1 + v. For example, v = 10
    // gives row 11 with a scroll value of 10, because the scroll bar counts from 0.
    key(Qt::Key_PageDown);
    EXPECT_EQ(app().grid.topRow, 1 + v);
    EXPECT_EQ(app().grid.row, 1 + v);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), v);
    EXPECT_EQ(app().grid.col, 3);
    key(Qt::Key_PageDown);
    EXPECT_EQ(app().grid.topRow, 1 + 2 * v);
    key(Qt::Key_PageUp);
    EXPECT_EQ(app().grid.topRow, 1 + v);
    EXPECT_EQ(app().grid.row, 1 + v);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), v);
    // Less than a page above: to row 1.
    key(Qt::Key_Up);
    key(Qt::Key_PageUp);
    EXPECT_EQ(app().grid.topRow, 1);
    EXPECT_EQ(app().grid.row, 1);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), 0);

    // Near the end PgDn does nothing once the top row plus a page reaches the last row.
    go(3, 100);
    const int top = app().grid.topRow;
    // The precondition for the no-move case: a page past the top row already reaches row 100.
    ASSERT_GE(top + v, 100);
    key(Qt::Key_PageDown);
    EXPECT_EQ(app().grid.topRow, top);
    EXPECT_EQ(app().grid.row, 100);
}

TEST_F(EditorWidgetTest, ShiftArrowsGrowAndShrinkTheSelectionAroundTheAnchor)
{
    // C3 is the anchor the selection grows from.
    go(3, 3);
    QTest::keyPress(ed(), Qt::Key_Shift);
    keyWithShiftHeld(Qt::Key_Down);
    keyWithShiftHeld(Qt::Key_Down);
    keyWithShiftHeld(Qt::Key_Right);
    // CellBlock is {left, right, top, bottom}, so {3, 4, 3, 5} is C3:D5, six cells.
    EXPECT_EQ(app().grid.selection, (core::CellBlock{3, 4, 3, 5}));
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes().size(), 6);
    EXPECT_EQ(app().grid.col, 4);
    EXPECT_EQ(app().grid.row, 5);
    // Up pulls the far edge back from row 5 to row 4.
    keyWithShiftHeld(Qt::Key_Up);
    EXPECT_EQ(app().grid.selection, (core::CellBlock{3, 4, 3, 4}));
    keyWithShiftHeld(Qt::Key_Up);
    keyWithShiftHeld(Qt::Key_Up);
    // Past the anchor the far edge turns over: the block now runs upwards from row 3.
    EXPECT_EQ(app().grid.selection, (core::CellBlock{3, 4, 2, 3}));
    keyWithShiftHeld(Qt::Key_Left);
    keyWithShiftHeld(Qt::Key_Left);
    // Two Lefts move column 4 to 3, then to 2, past the anchor column, giving B2:C3, four cells.
    EXPECT_EQ(app().grid.selection, (core::CellBlock{2, 3, 2, 3}));
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes().size(), 4);
    QTest::keyRelease(ed(), Qt::Key_Shift);
    // Extending a selection never starts typing.
    EXPECT_EQ(app().InputMode, 0);
    EXPECT_EQ(panel(0), core::CellName(app().grid.col, app().grid.row));

    // Shift+arrows stop at the sheet's edges.
    go(1, 1);
    QTest::keyPress(ed(), Qt::Key_Shift);
    keyWithShiftHeld(Qt::Key_Left);
    keyWithShiftHeld(Qt::Key_Up);
    // At A1, Shift+Left and Shift+Up leave the block on that single cell.
    EXPECT_EQ(app().grid.selection, (core::CellBlock{1, 1, 1, 1}));
    QTest::keyRelease(ed(), Qt::Key_Shift);
    // A plain arrow collapses the selection again.
    go(3, 3);
    QTest::keyPress(ed(), Qt::Key_Shift);
    keyWithShiftHeld(Qt::Key_Right);
    QTest::keyRelease(ed(), Qt::Key_Shift);
    // A plain Down from D3 moves to D4 and leaves only that cell selected.
    key(Qt::Key_Down);
    EXPECT_EQ(app().grid.selection, (core::CellBlock{4, 4, 4, 4}));
}

TEST_F(EditorWidgetTest, F2OffersTheEntryAsTyped)
{
    // put stores the text as typed: the leading quote stays in CellText and is dropped from
    // GridText.
    put(2, 2, QStringLiteral("'abc"));
    put(2, 3, QStringLiteral("=A1*2"));
    go(2, 2);
    key(Qt::Key_F2);
    EXPECT_EQ(app().InputMode, 1);
    EXPECT_EQ(ed()->text(), u"'abc");
    EXPECT_TRUE(window->modeLabel()->isVisible());
    type(QStringLiteral("d"));
    // Down commits the edited entry, quote included.
    key(Qt::Key_Down);
    EXPECT_EQ(sheet().CellText[2][2], u"'abcd");
    EXPECT_EQ(sheet().GridText[2][2], u"abcd");
    key(Qt::Key_F2);
    EXPECT_EQ(ed()->text(), u"=A1*2");
    // Escape after F2 leaves the formula as it was.
    key(Qt::Key_Escape);
    EXPECT_EQ(sheet().CellText[2][3], u"=A1*2");
}

TEST_F(EditorWidgetTest, OnlyCharactersStartTypingWhileIdle)
{
    // Delete, Backspace, Tab and Escape do not start an entry while idle.
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Escape}) {
        key(k);
        EXPECT_EQ(app().InputMode, 0) << k;
    }
    // Alt or Ctrl with a letter is not a character, so no entry starts.
    key(Qt::Key_Q, Qt::AltModifier);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(app().InputMode, 0);
    EXPECT_TRUE(ed()->text().isEmpty());
    // A blank is a character too: it starts an entry that would replace the content.
    put(1, 1, entry(QStringLiteral("old")));
    key(Qt::Key_Space);
    EXPECT_EQ(app().InputMode, 1);
    EXPECT_EQ(ed()->text(), u" ");
    key(Qt::Key_Escape);
    EXPECT_EQ(sheet().CellText[1][1], entry(QStringLiteral("old")));
    // 12 followed by a blank is a number.
    type(QStringLiteral("12 "));
    key(Qt::Key_Return);
    // The stored form is NumberMark followed by the text as typed, trailing blank included, and
    // the value is 12.
    EXPECT_EQ(sheet().CellText[1][1], QChar(core::NumberMark) + QStringLiteral("12 "));
    EXPECT_DOUBLE_EQ(sheet().CellValue[1][1], 12);
}

TEST_F(EditorWidgetTest, TheEditorWidensForLongTextWithinTheWindow)
{
    go(7, 2);
    type(QStringLiteral("a"));
    // The editor starts 4 pixels wider than its cell.
    const int start = ed()->width();
    EXPECT_EQ(start, cellRect(7, 2).width() + 4);
    // The fake text measure gives every character a width of Unit pixels.
    const int unit = platform::FakeTextMeasure::Unit;
    QString text = QStringLiteral("a");
    // Characters are added while the text plus one more character still fits in the starting
    // width.
    while (unit * (text.size() + 1) < start) {
        type(QStringLiteral("b"));
        text += u'b';
    }
    // The text with the next character no longer fits: width for it and ten digits more.
    EXPECT_EQ(ed()->width(), start);
    type(QStringLiteral("c"));
    // Once the text no longer fits, the width becomes the text plus ten more characters. For
    // example, with a unit of 8 and 9 characters, 8 * 10 + 80 = 160.
    EXPECT_EQ(ed()->width(), unit * (text.size() + 1) + unit * 10);
    // Far wider than the window: the whole client width from the left edge.
    type(QString(80, u'x'));
    EXPECT_EQ(ed()->x(), 0);
    EXPECT_EQ(ed()->width(), window->centralWidget()->width());
    key(Qt::Key_Return);
    // The stored text is one character longer than everything typed: the first text, the c and the
    // 80 x's.
    EXPECT_EQ(sheet().CellText[7][2].size(), 1 + text.size() + 1 + 80);
    // The next entry starts at the cell's size again.
    type(QStringLiteral("z"));
    EXPECT_EQ(ed()->geometry().size(), cellRect(7, 2).size() + QSize(4, 4));
    key(Qt::Key_Escape);
}

TEST_F(EditorWidgetTest, InputMethodCompositionTypesJapaneseIntoTheCell)
{
    go(2, 4);
    ASSERT_TRUE(ed()->testAttribute(Qt::WA_InputMethodEnabled));
    // A pre-edit string alone starts typing mode, before anything is committed.
    QInputMethodEvent preedit(QStringLiteral("とうきょう"), {});
    QApplication::sendEvent(ed(), &preedit);
    EXPECT_EQ(app().InputMode, 1);
    EXPECT_TRUE(window->modeLabel()->isVisible());
    EXPECT_TRUE(ed()->hasFocus());
    EXPECT_TRUE(ed()->isVisible());
    // The composition locks the menus just as key typing does.
    EXPECT_FALSE(menu("FileMenu")->menuAction()->isEnabled());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("東京"));
    QApplication::sendEvent(ed(), &commit);
    EXPECT_EQ(ed()->text(), u"東京");
    key(Qt::Key_Return);
    EXPECT_EQ(sheet().CellText[2][4], entry(QStringLiteral("東京")));
    EXPECT_EQ(sheet().GridText[2][4], u"東京");
    EXPECT_EQ(panel(1), u"東京");

    // A composition while typing continues the entry; an empty event starts nothing.
    go(2, 5);
    // An event with neither a pre-edit string nor a commit string leaves the editor idle.
    QInputMethodEvent nothing;
    QApplication::sendEvent(ed(), &nothing);
    EXPECT_EQ(app().InputMode, 0);
    type(QStringLiteral("a"));
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(ed(), &more);
    key(Qt::Key_Down);
    // The commit is appended to the text already typed.
    EXPECT_EQ(sheet().CellText[2][5], entry(QStringLiteral("a日本")));
}

TEST_F(EditorWidgetTest, CtrlYDeletesTheCurrentRow)
{
    put(1, 3, entry(QStringLiteral("three")));
    put(1, 4, entry(QStringLiteral("four")));
    go(1, 3);
    key(Qt::Key_Y, Qt::ControlModifier);
    // The sheet's 100 rows become 99, and row 4's entry moves up into row 3.
    EXPECT_EQ(sheet().SheetRows, 99);
    EXPECT_EQ(sheet().CellText[1][3], entry(QStringLiteral("four")));
    EXPECT_EQ(grid()->model()->rowCount(), 99);
    // Model row 2 is sheet row 3.
    EXPECT_EQ(grid()->model()->index(2, 0).data().toString(), u"four");
    EXPECT_EQ(panel(1), u"一行削除処理終了.");
    EXPECT_TRUE(ed()->text().isEmpty());

    go(1, 1);
    // With a single row left, nothing is deleted and a message is shown instead.
    setRows(1);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(sheet().SheetRows, 1);
    EXPECT_EQ(panel(1), u"これ以上行削除できません.");
}

TEST_F(EditorWidgetTest, CtrlCAndCtrlVCopyABlockSelectedWithShiftArrows)
{
    put(1, 1, entry(QStringLiteral("a")));
    // B2 holds a formula that refers to A2.
    put(2, 2, QStringLiteral("=A2+1"));
    go(1, 1);
    QTest::keyPress(ed(), Qt::Key_Shift);
    keyWithShiftHeld(Qt::Key_Right);
    keyWithShiftHeld(Qt::Key_Down);
    QTest::keyRelease(ed(), Qt::Key_Shift);
    key(Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C records A1:B2 as the copy source.
    EXPECT_EQ(panel(1), u"コピー元を A1～B2 に設定しました");
    go(3, 5);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sheet().CellText[3][5], entry(QStringLiteral("a")));
    // Pasted at C5, B2 lands on D6. Its reference moves by the same two columns and four rows, so
    // A2 becomes C6.
    EXPECT_EQ(sheet().CellText[4][6], u"=C6+1");
    // Model index (4, 2) is C5.
    EXPECT_EQ(grid()->model()->index(4, 2).data().toString(), u"a");
    EXPECT_EQ(panel(1), u"貼り付け処理終了.");
    EXPECT_EQ(app().InputMode, 0);
    EXPECT_TRUE(ed()->text().isEmpty());
}

TEST_F(EditorWidgetTest, UndoFromTheMenuKeyButtonAndPopup)
{
    QAction* item = window->menuAction(CommandId::Undo);
    QAction* popup = window->popupAction(CommandId::Undo);
    EXPECT_EQ(item->text(), u"元に戻す(&U)");
    go(1, 1);
    type(QStringLiteral("5"));
    key(Qt::Key_Return);
    // After a commit, the menu caption names the undoable cell, while the popup caption stays
    // plain.
    EXPECT_EQ(item->text(), u"元に戻す(&U) A1");
    EXPECT_EQ(popup->text(), u"元に戻す(&U)");

    go(3, 3);
    // Ctrl+Z from C3 empties A1 again and moves the cursor back to A1.
    key(Qt::Key_Z, Qt::ControlModifier); // the menu's shortcut
    EXPECT_TRUE(sheet().CellText[1][1].isEmpty());
    EXPECT_TRUE(sheet().GridText[1][1].isEmpty());
    EXPECT_EQ(app().grid.col, 1);
    EXPECT_EQ(app().grid.row, 1);
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(0, 0));
    EXPECT_EQ(panel(0), u"A1");
    // The caption still names A1, since the undo can itself be undone.
    EXPECT_EQ(item->text(), u"元に戻す(&U) A1");

    // Undoing the undo: the toolbar button, then the popup item.
    window->buttonAction(10)->trigger();
    EXPECT_EQ(sheet().CellText[1][1], QChar(core::NumberMark) + QStringLiteral("5"));
    popup->trigger();
    EXPECT_TRUE(sheet().CellText[1][1].isEmpty());

    // A structural change above the remembered cell forgets it.
    go(1, 1);
    // Deleting row 1 at the remembered cell clears the record: the caption is plain again and the
    // stored column is 0.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(item->text(), u"元に戻す(&U)");
    EXPECT_EQ(sheet().UndoData.col, 0);
}

} // namespace
