/*
 * Checks the sheet store and the helpers around it. This covers the defaults of a fresh sheet,
 * extent rescans over texts and lines, resizing, the New command with its confirmation and
 * progress statuses, and the clearing of cells, page breaks and the clipboard's copy marker. Plain
 * functions cover numeric text parsing, ScanDecimal error positions, cell names and mark
 * stripping, and TextBlocks, a store that hands out QStrings written into shared blocks. The
 * fixture resets state on fake platform services and binds sheet to app.sheet, so the tests change
 * the store directly before calling the operation under test.
 */
#include "commands/NewCommand.h"
#include "core/Cells.h"
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class SheetStoreTest : public ::testing::Test {
protected:
    SheetStoreTest() { files::ResetSheetState(app); }
    platform::FakePlatform fakes;
    App app{fakes.services()};
    core::Sheet& sheet = app.sheet;
};

TEST_F(SheetStoreTest, FreshSheetHasNewSheetValues)
{
    // A fresh sheet has 20 rows and 26 columns, row headings right-aligned in five characters,
    // column letters, and the undo caption set through the UI.
    EXPECT_EQ(sheet.SheetRows, 20);
    EXPECT_EQ(sheet.SheetCols, 26);
    EXPECT_EQ(sheet.LastCol, 0);
    EXPECT_EQ(sheet.ColFormat[26].fmt, u"%10.0n");
    EXPECT_EQ(sheet.GridText[0][7], u"    7");
    EXPECT_EQ(sheet.GridText[3][0], u"C");
    EXPECT_EQ(fakes.ui.undoCaption, u"元に戻す(&U)");
}

TEST_F(SheetStoreTest, RescanExtentCountsLinesButNotPageBreaks)
{
    // CellLines is indexed as layer, column, row. A nonzero value in layer 4 is enough to extend
    // the extent to column 3 and row 7.
    sheet.CellLines[4][3][7] = 0x19;
    sheet::RescanExtent(app);
    EXPECT_EQ(sheet.LastCol, 3);
    EXPECT_EQ(sheet.LastRow, 7);

    sheet.CellLines[4][3][7] = 0;
    // Page-break marks in layer 5 across all columns, together with the PageBreaks list, leave the
    // extent at 0, 0.
    for (int c = 1; c <= 26; ++c)
        sheet.CellLines[5][c][9] = core::PageBreakMark;
    sheet.PageBreaks = QStringList{QStringLiteral("9")};
    sheet::RescanExtent(app);
    EXPECT_EQ(sheet.LastCol, 0);
    EXPECT_EQ(sheet.LastRow, 0);
}

TEST_F(SheetStoreTest, RescanExtentFindsLowestRowWithinLastCol)
{
    sheet.CellText[2][5] = QStringLiteral("\bx");
    sheet.CellText[4][3] = QStringLiteral("\bx");
    sheet::RescanExtent(app);
    // LastRow is 5 even though column 4 only reaches row 3, so the row extent takes row 5 from
    // column 2.
    EXPECT_EQ(sheet.LastCol, 4);
    EXPECT_EQ(sheet.LastRow, 5);
}

TEST_F(SheetStoreTest, ResizeSheetShrinkAndGrowLeavesNewRowsEmpty)
{
    for (int r = 1; r <= 20; ++r) {
        sheet.CellText[1][r] = QStringLiteral("\t1");
        sheet.CellValue[1][r] = 1;
        sheet.CellLines[1][1][r] = 0x10;
    }
    sheet.SheetRows = 10;
    sheet::ResizeSheet(app);
    // rowCount is the sheet's rows plus the heading row 0.
    EXPECT_EQ(app.grid.rowCount, 11);
    sheet.SheetRows = 20;
    sheet::ResizeSheet(app);
    // Row 10 survives the shrink. Rows 11 to 20 return with no text, a zero value and no line.
    EXPECT_EQ(sheet.CellText[1][10], u"\t1");
    for (int r = 11; r <= 20; ++r) {
        EXPECT_TRUE(sheet.CellText[1][r].isEmpty()) << r;
        EXPECT_EQ(sheet.CellValue[1][r], 0);
        EXPECT_EQ(sheet.CellLines[1][1][r], 0);
    }
}

TEST_F(SheetStoreTest, NewKeepsRowCountAndClears)
{
    sheet.SheetRows = 100;
    sheet::ResizeSheet(app);
    sheet.CellText[5][50] = QStringLiteral("\bdata");
    sheet.GridText[5][50] = QStringLiteral("data");
    sheet.LastCol = 5;
    sheet.LastRow = 50;
    sheet.Modified = true;
    app.grid.col = 5;
    app.grid.row = 50;

    // With no answer queued, the single confirmation lets the clear go ahead. The row count of 100
    // is kept, while the cursor, title, status and cell-name panel return to their new-sheet
    // state.
    commands::NewCommand(app);

    EXPECT_EQ(sheet.SheetRows, 100);
    EXPECT_TRUE(sheet.CellText[5][50].isEmpty());
    EXPECT_TRUE(sheet.GridText[5][50].isEmpty());
    EXPECT_FALSE(sheet.Modified);
    EXPECT_EQ(app.grid.col, 1);
    EXPECT_EQ(app.grid.row, 1);
    EXPECT_EQ(fakes.ui.windowTitle, u"Mavix - [新規]");
    EXPECT_EQ(fakes.ui.lastStatus(), u"初期化完了.");
    EXPECT_EQ(fakes.ui.cellNamePanel, u"A1");
    ASSERT_EQ(fakes.ui.messages.size(), 1u);
    EXPECT_EQ(fakes.ui.messages[0].text, u"全データを消去してもよろしいですか");
}

TEST_F(SheetStoreTest, NewCancelledLeavesSheetUntouched)
{
    sheet.CellText[1][1] = QStringLiteral("\bkeep");
    sheet.LastCol = sheet.LastRow = 1;
    sheet.Modified = true;
    // A queued Cancel answers the confirmation, and neither the text nor the Modified flag
    // changes.
    fakes.ui.answers.push_back(platform::Answer::Cancel);
    commands::NewCommand(app);
    EXPECT_EQ(sheet.CellText[1][1], u"\bkeep");
    EXPECT_TRUE(sheet.Modified);
}

TEST_F(SheetStoreTest, ClearingLargeSheetShowsProgressPerColumn)
{
    sheet.SheetRows = 600;
    sheet::ResizeSheet(app);
    fakes.ui.statuses.clear();
    // At 600 rows one status per column, "c/26", falls between the starting and finishing
    // messages. The 20-row sheet below gets only those two messages.
    files::NewSheet(app);
    QStringList expected{QStringLiteral("初期化中 .. ")};
    for (int c = 1; c <= 26; ++c)
        expected.append(QStringLiteral("初期化中 .. ") + QString::number(c)
                        + QStringLiteral("/26"));
    expected.append(QStringLiteral("初期化完了."));
    EXPECT_EQ(fakes.ui.statuses, expected);
}

TEST_F(SheetStoreTest, SmallSheetClearsWithoutProgress)
{
    fakes.ui.statuses.clear();
    files::NewSheet(app);
    EXPECT_EQ(fakes.ui.statuses,
              (QStringList{QStringLiteral("初期化中 .. "), QStringLiteral("初期化完了.")}));
}

TEST_F(SheetStoreTest, ClearingDropsCopyMarkerAndPartialKeepsMarksBelow)
{
    fakes.clipboard.setTextWithMarker(QStringLiteral("1\t2\r\n"), QByteArray("me"));
    for (int c = 1; c <= 26; ++c) {
        sheet.CellLines[5][c][3] = core::PageBreakMark;
        sheet.CellLines[5][c][15] = core::PageBreakMark;
    }
    sheet.PageBreaks = QStringList{QStringLiteral("3"), QStringLiteral("15")};
    sheet.CellText[2][5] = QStringLiteral("\bx");
    sheet.LastCol = 2;
    sheet.LastRow = 5;

    // The marker is emptied while the clipboard text stays, and the PageBreaks list is emptied.
    // Page-break marks are cleared in every row of the columns right of LastCol, but only down to
    // LastRow in columns 1 to LastCol.
    sheet::ClearCells(app, false);

    EXPECT_TRUE(fakes.clipboard.marker().isEmpty());
    EXPECT_EQ(fakes.clipboard.text(), u"1\t2\r\n");
    EXPECT_TRUE(sheet.PageBreaks.isEmpty());
    EXPECT_EQ(sheet.CellLines[5][1][3], 0);                    // inside the rectangle
    EXPECT_EQ(sheet.CellLines[5][3][3], 0);                    // right of it
    EXPECT_EQ(sheet.CellLines[5][3][15], 0);                   // right of it, below LastRow
    EXPECT_EQ(sheet.CellLines[5][1][15], core::PageBreakMark); // below, in its columns
}

struct NumericCase {
    const char16_t* text;
    bool numeric;
    double value;
};

TEST(NumericTextTest, AcceptsAndRejectsAsTyped)
{
    // Blanks and a tab may surround the number, and a lone "." counts as 0. An exponent needs
    // digits after it and a mantissa before it. Commas, the yen sign and full-width digits are
    // rejected, and ParseNumber gives 0 for every rejected text.
    const NumericCase cases[] = {
        {u"12", true, 12},
        {u"  12", true, 12},
        {u"12  ", true, 12},
        {u"-1.5e3", true, -1500},
        {u"+.5", true, 0.5},
        {u".", true, 0},
        {u"1E+2", true, 100},
        {u"3.", true, 3},
        {u"12\t", true, 12},
        {u"1,000", false, 0},
        {u"¥100", false, 0},
        {u"E5", false, 0},
        {u"e5", false, 0},
        {u"-E5", false, 0},
        {u"-e5", false, 0},
        {u"1e", false, 0},
        {u"-", false, 0},
        {u"", false, 0},
        {u"12a", false, 0},
        {u"1.2.3", false, 0},
        {u"１２", false, 0},
        {u"-0.25", true, -0.25},
        {u"123456789012345", true, 123456789012345},
        {u"1234567890123456", true, 1234567890123456},
        {u"--1", false, 0},
    };
    int shortForms = 0;
    for (const NumericCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(core::IsNumericText(text), c.numeric);
        EXPECT_DOUBLE_EQ(core::ParseNumber(text), c.value);
        double value = 0;
        // NumericTextValue must agree with IsNumericText, and its value is checked only for
        // accepted texts.
        EXPECT_EQ(core::NumericTextValue(text, value), c.numeric);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
        // The short forms alone: never a number the general scan rejects, never another value.
        double shortValue = 0;
        if (core::ShortNumericTextValue(text, shortValue)) {
            ++shortForms;
            EXPECT_TRUE(c.numeric);
            EXPECT_DOUBLE_EQ(shortValue, c.value);
        }
    }
    EXPECT_EQ(shortForms, 6); // 12, "12  ", 3., 12\t, -0.25 and the fifteen digits
}

/// A text of the store holding the characters.
QString blockText(core::TextBlocks& blocks, QStringView chars)
{
    // reserve hands out room for the given count of characters, and commit turns that many written
    // characters into a QString.
    std::copy(chars.begin(), chars.end(), blocks.reserve(chars.size()));
    return blocks.commit(chars.size());
}

TEST(TextBlocksTest, TextsStayAsMadeThroughChangesAndCopiesOfTheStore)
{
    auto blocks = std::make_unique<core::TextBlocks>();
    QString first = blockText(*blocks, u"first");
    const QString second = blockText(*blocks, u"second");
    // Changing one text leaves the other texts made from the same store as they were.
    first += u'!';
    first[0] = u'F';
    EXPECT_EQ(first, u"First!");
    EXPECT_EQ(second, u"second");

    // A copy shares the blocks but not the room left in them, and keeps them alive.
    core::TextBlocks copy;
    copy = *blocks;
    const QString ofCopy = blockText(copy, u"copy");
    const QString third = blockText(*blocks, u"third");
    EXPECT_EQ(ofCopy, u"copy");
    EXPECT_EQ(third, u"third");
    // Held only so that a copy-constructed store also keeps the blocks. After the original is
    // destroyed, second and third still read the same.
    const core::TextBlocks constructed(*blocks);
    blocks.reset();
    EXPECT_EQ(second, u"second");
    EXPECT_EQ(third, u"third");

    // A text longer than a block gets a block of its own.
    const QString longText(100000, u'x');
    // The 100000-character text comes back whole, and the earlier text of the same store is
    // unchanged.
    EXPECT_EQ(blockText(copy, longText), longText);
    EXPECT_EQ(ofCopy, u"copy");
}

TEST(NumericTextTest, NumericValueReadsOnlyNumberEntries)
{
    // Only a tab-marked entry is read, with its blanks allowed. Texts marked with \b, a quote, no
    // mark at all and the empty text all give 0.
    EXPECT_DOUBLE_EQ(core::NumericValue(u"\t1.5 "), 1.5);
    EXPECT_DOUBLE_EQ(core::NumericValue(u"\b12"), 0);
    EXPECT_DOUBLE_EQ(core::NumericValue(u"'12"), 0);
    EXPECT_DOUBLE_EQ(core::NumericValue(u"12"), 0);
    EXPECT_DOUBLE_EQ(core::NumericValue(u""), 0);
}

TEST(NumericTextTest, ScanDecimalReportsFirstMisfit)
{
    // errorPos is 0 on success and otherwise the 1-based position of the first character that does
    // not fit. The '*' in "12.5*2" is the fifth character, and a text that ends too early reports
    // one past its end, so "" gives 1 and "2E" gives 3.
    EXPECT_EQ(core::ScanDecimal(u"12.5*2").errorPos, 5);
    EXPECT_EQ(core::ScanDecimal(u"1E-3").errorPos, 0);
    EXPECT_DOUBLE_EQ(core::ScanDecimal(u"1E-3").value, 0.001);
    EXPECT_EQ(core::ScanDecimal(u"").errorPos, 1);
    EXPECT_EQ(core::ScanDecimal(u"-").errorPos, 2);
    EXPECT_EQ(core::ScanDecimal(u"2E").errorPos, 3);
    EXPECT_EQ(core::ScanDecimal(u"2E*").errorPos, 3);
    // An overflowing exponent yields an infinite value.
    EXPECT_TRUE(std::isinf(core::ScanDecimal(u"1E999").value));
}

TEST(CellNameTest, NamesAndParses)
{
    EXPECT_EQ(core::CellName(1, 1), u"A1");
    EXPECT_EQ(core::CellName(26, 32000), u"Z32000");
    // Columns outside 1 to 26 give an empty name.
    EXPECT_EQ(core::CellName(27, 1), u"");
    EXPECT_EQ(core::CellName(0, 1), u"");

    struct Case {
        const char16_t* text;
        int col, row;
    };
    // The letter is read in either case. A name with no digits after its letter gives A1, a
    // non-digit after the letter gives row 0, and a non-letter start gives column 1. Only five
    // digits are read, so C1234567 gives row 12345.
    const Case cases[] = {{u"B12", 2, 12}, {u"b12", 2, 12},       {u"A0", 1, 0},
                          {u"B", 1, 1},    {u"B99999", 2, 99999}, {u"C1234567", 3, 12345},
                          {u"Cx", 3, 0},   {u"#5", 1, 5}};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const core::CellPos pos = core::ParseCellName(text);
        EXPECT_EQ(pos.col, c.col);
        EXPECT_EQ(pos.row, c.row);
    }
}

TEST(StripMarkTest, RemovesOnlyKindMarks)
{
    // Only the \b and \t marks are removed. A quote or '=' at the start stays, unlike the grid
    // display, which hides the quote.
    EXPECT_EQ(core::StripMark(QStringLiteral("\babc")), u"abc");
    EXPECT_EQ(core::StripMark(QStringLiteral("\t12 ")), u"12 ");
    EXPECT_EQ(core::StripMark(QStringLiteral("'abc")), u"'abc");
    EXPECT_EQ(core::StripMark(QStringLiteral("=A1")), u"=A1");
}

} // namespace
