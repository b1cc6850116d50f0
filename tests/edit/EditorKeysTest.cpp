/*
 * Tests for how editor keys move the current cell, commit typing, change the selection and request
 * copy, paste or the pick list. Each fixture test drives the fixture's type, startTyping and press
 * helpers. It then checks the returned KeyResult, the current cell, InputMode and the fake UI. The
 * cases expect InputMode 0 while idle, 1 while typing and 2 in pick-list mode. The last two tests
 * call the pure functions for editor geometry and Qt key mapping without a sheet.
 */
#include "edit/EditFixture.h"

namespace {

using edit::Key;
using edittest::EditFixture;

// at moves without typing anything, and pos returns (col, row) as a pair so expected cells compare
// in one EXPECT_EQ.
class EditorKeysTest : public EditFixture {
protected:
    void at(int c, int r) { edit::MoveCurrentCell(app, c, r); }
    std::pair<int, int> pos() const { return {grid.col, grid.row}; }
};

// Each case starts typing at (c, r), commits with the key and expects the entry stored there.
// Plain Enter and Shift+Ctrl+Enter stay put. Shift+Enter and PageDown move one column right, but
// not past column 26. Up and Down move one row within rows 1 to 20.
TEST_F(EditorKeysTest, CommittingKeysWhileTyping)
{
    const struct {
        int c, r;
        Key key;
        Qt::KeyboardModifiers mods;
        int toC, toR;
    } cases[] = {
        {2, 2, Key::Enter, Qt::NoModifier, 2, 2},
        {2, 2, Key::Enter, Qt::ShiftModifier, 3, 2},
        {26, 2, Key::Enter, Qt::ShiftModifier, 26, 2},
        {2, 2, Key::Enter, Qt::ShiftModifier | Qt::ControlModifier, 2, 2},
        {2, 2, Key::PageDown, Qt::NoModifier, 3, 2},
        {26, 2, Key::PageDown, Qt::NoModifier, 26, 2},
        {2, 2, Key::Up, Qt::NoModifier, 2, 1},
        {2, 1, Key::Up, Qt::NoModifier, 2, 1},
        {2, 2, Key::Down, Qt::NoModifier, 2, 3},
        {2, 20, Key::Down, Qt::NoModifier, 2, 20},
    };
    for (const auto& k : cases) {
        // The trace names the start cell and the key's number, so a failure points to its table
        // row.
        SCOPED_TRACE(testing::Message() << k.c << "," << k.r << " key " << int(k.key));
        const edit::KeyResult res = type(k.c, k.r, QStringLiteral("v"), k.key, k.mods);
        EXPECT_TRUE(res.consumed);
        EXPECT_EQ(cell(k.c, k.r), text(u"v"));
        EXPECT_EQ(pos(), std::make_pair(k.toC, k.toR));
        EXPECT_EQ(app.InputMode, 0);
        // Clearing the cell means a later case at the same cell cannot pass on text left from an
        // earlier one.
        sheet.CellText[k.c][k.r].clear();
    }
}

// While typing, caret keys, Other and F2 are neither consumed nor placing the editor, so they
// reach the editor. Nothing is committed, the mode stays 1 and the cell does not move.
TEST_F(EditorKeysTest, CaretKeysWhileTypingGoToTheEditor)
{
    at(3, 3);
    startTyping(QStringLiteral("abc"));
    for (Key key : {Key::Left, Key::Right, Key::Home, Key::End, Key::Other, Key::F2}) {
        const edit::KeyResult res = press(key);
        EXPECT_FALSE(res.consumed) << int(key);
        EXPECT_FALSE(res.placeEditor);
    }
    EXPECT_EQ(app.InputMode, 1);
    EXPECT_TRUE(cell(3, 3).isEmpty());
    EXPECT_EQ(pos(), std::make_pair(3, 3));
}

// While idle, arrows move one cell and stop at column 1 or 26 and row 1 or 20, and Ctrl+arrows
// jump straight to those edges. Home goes to A1. End, Ctrl+Home, Shift+Home and Enter leave the
// cell. Every case asks for the editor to be placed.
TEST_F(EditorKeysTest, IdleMovementStopsAtTheSheetsEdges)
{
    const struct {
        int c, r;
        Key key;
        Qt::KeyboardModifiers mods;
        int toC, toR;
    } cases[] = {
        {3, 3, Key::Up, Qt::NoModifier, 3, 2},
        {3, 1, Key::Up, Qt::NoModifier, 3, 1},
        {3, 3, Key::Down, Qt::NoModifier, 3, 4},
        {3, 20, Key::Down, Qt::NoModifier, 3, 20},
        {3, 3, Key::Left, Qt::NoModifier, 2, 3},
        {1, 3, Key::Left, Qt::NoModifier, 1, 3},
        {3, 3, Key::Right, Qt::NoModifier, 4, 3},
        {26, 3, Key::Right, Qt::NoModifier, 26, 3},
        {5, 9, Key::Home, Qt::NoModifier, 1, 1},
        {5, 9, Key::End, Qt::NoModifier, 5, 9},
        {5, 9, Key::Left, Qt::ControlModifier, 1, 9},
        {5, 9, Key::Up, Qt::ControlModifier, 5, 1},
        {5, 9, Key::Right, Qt::ControlModifier, 26, 9},
        {5, 9, Key::Down, Qt::ControlModifier, 5, 20},
        {5, 9, Key::Home, Qt::ControlModifier, 5, 9},
        {5, 9, Key::Home, Qt::ShiftModifier, 5, 9},
        {5, 9, Key::Enter, Qt::NoModifier, 5, 9},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << "," << k.r << " key " << int(k.key));
        at(k.c, k.r);
        const edit::KeyResult res = press(k.key, k.mods);
        EXPECT_EQ(pos(), std::make_pair(k.toC, k.toR));
        EXPECT_TRUE(res.placeEditor);
        EXPECT_EQ(app.InputMode, 0);
    }
}

// With 5 visible rows, PageDown moves topRow and row together: 1 to 6, 11 and 16. A fourth press
// stays at 16, because 21 would pass row 20. PageUp from 16 gives 11. From a forced topRow of 7 it
// gives 2, and from 6 it gives 1. The column stays 2 throughout.
TEST_F(EditorKeysTest, PageKeysMoveByTheFullyVisibleRows)
{
    grid.visibleRows = 5;
    at(2, 1);
    const int expectedDown[] = {6, 11, 16, 16};
    for (int top : expectedDown) {
        press(Key::PageDown);
        EXPECT_EQ(grid.topRow, top);
        EXPECT_EQ(grid.row, top);
    }
    press(Key::PageUp);
    EXPECT_EQ(grid.topRow, 11);
    EXPECT_EQ(grid.row, 11);
    grid.topRow = 7;
    press(Key::PageUp);
    EXPECT_EQ(grid.topRow, 2);
    grid.topRow = 6;
    press(Key::PageUp);
    EXPECT_EQ(grid.topRow, 1);
    EXPECT_EQ(grid.row, 1);
    EXPECT_EQ(grid.col, 2);
}

TEST_F(EditorKeysTest, ShiftArrowsGrowAndShrinkTheSelectionAroundTheAnchor)
{
    at(3, 3);
    // Shift alone sets the anchor at C3 and does not place the editor.
    EXPECT_FALSE(press(Key::Shift, Qt::ShiftModifier).placeEditor);
    // CellBlock reads as left, right, top, bottom. From the anchor C3, Right twice grows the right
    // edge to 5, and Left shrinks it back to 3 and then grows the left edge to 2. Down and Up work
    // the same way on rows. A final Up at row 1 changes nothing.
    const struct {
        Key key;
        core::CellBlock selection;
        int c, r;
    } steps[] = {
        {Key::Right, {3, 4, 3, 3}, 4, 3}, {Key::Right, {3, 5, 3, 3}, 5, 3},
        {Key::Left, {3, 4, 3, 3}, 4, 3},  {Key::Left, {3, 3, 3, 3}, 3, 3},
        {Key::Left, {2, 3, 3, 3}, 2, 3},  {Key::Down, {2, 3, 3, 4}, 2, 4},
        {Key::Up, {2, 3, 3, 3}, 2, 3},    {Key::Up, {2, 3, 2, 3}, 2, 2},
        {Key::Up, {2, 3, 1, 3}, 2, 1},    {Key::Up, {2, 3, 1, 3}, 2, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << int(s.key));
        const edit::KeyResult res = press(s.key, Qt::ShiftModifier);
        EXPECT_TRUE(res.placeEditor);
        EXPECT_EQ(grid.selection, s.selection);
        EXPECT_EQ(pos(), std::make_pair(s.c, s.r));
    }
    // A new anchor at B1, the selection's left edge: moving left pulls the right edge in.
    press(Key::Shift, Qt::ShiftModifier);
    press(Key::Left, Qt::ShiftModifier);
    EXPECT_EQ(grid.selection, (core::CellBlock{2, 2, 1, 3}));
    EXPECT_EQ(pos(), std::make_pair(1, 1));
    // At column 1 a further Shift+Left changes neither the selection nor the cell.
    press(Key::Left, Qt::ShiftModifier);
    EXPECT_EQ(grid.selection, (core::CellBlock{2, 2, 1, 3}));
    EXPECT_EQ(pos(), std::make_pair(1, 1));
}

// Ctrl+C and Ctrl+V only return a command. While idle, Alt+Down asks for the pick list without
// moving, and adding Ctrl makes it a plain Ctrl+Down to row 20. While typing, Alt+Down commits and
// moves down instead of opening the list.
TEST_F(EditorKeysTest, ShortcutsAndPickListRequests)
{
    at(2, 2);
    edit::KeyResult res = press(Key::C, Qt::ControlModifier);
    EXPECT_EQ(res.command, edit::EditorCommand::Copy);
    EXPECT_FALSE(res.placeEditor);
    res = press(Key::V, Qt::ControlModifier);
    EXPECT_EQ(res.command, edit::EditorCommand::Paste);
    EXPECT_FALSE(res.placeEditor);
    res = press(Key::Down, Qt::AltModifier);
    EXPECT_TRUE(res.openPickList);
    EXPECT_EQ(pos(), std::make_pair(2, 2));
    EXPECT_EQ(app.InputMode, 0);
    res = press(Key::Down, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_FALSE(res.openPickList);
    EXPECT_EQ(pos(), std::make_pair(2, 20));
    at(2, 2);
    startTyping(QStringLiteral("x"));
    EXPECT_FALSE(press(Key::Down, Qt::AltModifier).openPickList);
    EXPECT_EQ(cell(2, 2), text(u"x"));
    EXPECT_EQ(pos(), std::make_pair(2, 3));
}

// F2 refills the editor with the stored, already upper-cased formula and re-enters typing, so the
// appended "*2" is committed with it.
TEST_F(EditorKeysTest, F2EditsTheEntryAsTyped)
{
    type(1, 1, QStringLiteral("=sum(b1:b2)"));
    press(Key::F2);
    EXPECT_EQ(fakes.ui.editor, u"=SUM(B1:B2)");
    EXPECT_EQ(app.InputMode, 1);
    fakes.ui.editor += QStringLiteral("*2");
    press(Key::Enter);
    EXPECT_EQ(cell(1, 1), u"=SUM(B1:B2)*2");
}

// After a commit the editor still holds old text. A tab is not printable and leaves the mode idle.
// 'n' starts typing, clears the editor and is not consumed. Once typing, the next character
// returns true.
TEST_F(EditorKeysTest, KeyPressStartsTypingOnlyWithPrintableCharactersWhileIdle)
{
    type(1, 1, QStringLiteral("old"));
    fakes.ui.editor = QStringLiteral("stale");
    EXPECT_FALSE(edit::EdKeyPress(app, QChar(u'\t')));
    EXPECT_EQ(app.InputMode, 0);
    EXPECT_FALSE(edit::EdKeyPress(app, QChar(u'n')));
    EXPECT_EQ(app.InputMode, 1);
    EXPECT_TRUE(fakes.ui.typingMode);
    EXPECT_TRUE(fakes.ui.editor.isEmpty());
    EXPECT_TRUE(edit::EdKeyPress(app, QChar(u'e')));
}

// In pick-list mode, movement keys only choose a list focus: PageDown and End have their own
// focus, F2 none, and the rest First. The mode stays 2 and the cell stays at A2.
TEST_F(EditorKeysTest, PickListModeKeys)
{
    at(1, 2);
    edit::SetPickListMode(app, true);
    const struct {
        Key key;
        edit::ListFocus focus;
    } cases[] = {
        {Key::Left, edit::ListFocus::First},        {Key::Up, edit::ListFocus::First},
        {Key::Right, edit::ListFocus::First},       {Key::Down, edit::ListFocus::First},
        {Key::Home, edit::ListFocus::First},        {Key::PageUp, edit::ListFocus::First},
        {Key::PageDown, edit::ListFocus::PageDown}, {Key::End, edit::ListFocus::Last},
        {Key::F2, edit::ListFocus::None},
    };
    for (const auto& k : cases) {
        const edit::KeyResult res = press(k.key);
        EXPECT_EQ(res.listFocus, k.focus) << int(k.key);
        EXPECT_EQ(app.InputMode, 2);
    }
    EXPECT_EQ(pos(), std::make_pair(1, 2));
    // Enter and Escape each leave pick-list mode, so the mode is set again before each key.
    for (Key key : {Key::Enter, Key::Escape}) {
        edit::SetPickListMode(app, true);
        EXPECT_TRUE(press(key).consumed);
        EXPECT_EQ(app.InputMode, 0);
        EXPECT_FALSE(fakes.ui.pickListMode);
    }
    // With 10 items, PageDown focuses index 7. With 3 items it stops at index 2, the same as Last.
    // First on an empty list gives -1.
    EXPECT_EQ(edit::ListFocusIndex(edit::ListFocus::PageDown, 10), 7);
    EXPECT_EQ(edit::ListFocusIndex(edit::ListFocus::PageDown, 3), 2);
    EXPECT_EQ(edit::ListFocusIndex(edit::ListFocus::Last, 3), 2);
    EXPECT_EQ(edit::ListFocusIndex(edit::ListFocus::First, 0), -1);
}

// Reading rects as x, y, width, height: PlaceEditor moves the cell rect by 0 and 30, so y 40
// becomes 70, and adds 4 to the width and the height. WidenEditor leaves the rect alone for 85,
// which is below the width 86. For 86 the width becomes 86+80=166. For 700 it becomes 780, so x
// moves to 800-780=20. For 750 it would be 830, so the rect is clamped to x 0 and width 800.
TEST(EditorGeometryTest, PlaceAndWidenTheEditor)
{
    using edit::Rect;
    EXPECT_EQ(edit::PlaceEditor(0, 30, Rect{50, 40, 82, 16}), (Rect{50, 70, 86, 20}));
    const Rect ed{100, 70, 86, 20};
    EXPECT_EQ(edit::WidenEditor(ed, 85, 80, 800), ed);
    EXPECT_EQ(edit::WidenEditor(ed, 86, 80, 800), (Rect{100, 70, 166, 20}));
    EXPECT_EQ(edit::WidenEditor(ed, 700, 80, 800), (Rect{20, 70, 780, 20}));
    EXPECT_EQ(edit::WidenEditor(ed, 750, 80, 800), (Rect{0, 70, 800, 20}));
}

// Return and Enter both map to Enter, and a key outside the table such as Delete maps to Other.
TEST(KeyFromQtTest, MapsTheTableKeys)
{
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_Return), Key::Enter);
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_Enter), Key::Enter);
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_PageDown), Key::PageDown);
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_Shift), Key::Shift);
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_Y), Key::Y);
    EXPECT_EQ(edit::KeyFromQt(Qt::Key_Delete), Key::Other);
}

} // namespace
