/*
 * Checks how stored values and texts become the strings the grid shows. The FormatNumber cases pin
 * down width padding, rounding, thousands separators, the yen sign and the switch to exponent
 * form, and ParseNumberFormat covers the "%w.dT" specification text. The DisplayTest fixture
 * resets a sheet on fake platform services. Its put helper stores a cell and runs ShowCell, and
 * shown reads the GridText result back. The remaining tests cover the pixel sizes from
 * BuildColumnFormat, column labels taken from the heading row, and how CharsThatFit counts
 * characters against a pixel width.
 */
#include "core/NumberFormat.h"
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The comma code in a case is mapped to the format type when the loop builds the format: -1 gives
// 'n', -2 gives 'm' and any other value gives 'f'.
struct FormatCase {
    double value;
    int wid, shosu, comma;
    const char16_t* shown;
};

TEST(NumberFormatTest, FormatsLikeTheColumnSettings)
{
    // Halves round away from zero (2.5 gives 3, -0.5 gives -1). A text wider than wid is not cut,
    // as 1234567.89 in width 6 shows. Rounding follows the stored double: 1.005 is held just below
    // 1.005 and shows 1.00, while 0.49999999999999994 shows 0 where adding 0.5 and flooring would
    // give 1.
    const FormatCase cases[] = {
        {1234567, 10, 0, -1, u" 1,234,567"},
        {12345678901.0, 10, 0, -1, u"12,345,678,901"},
        {1234567.891, 10, 0, -1, u" 1,234,568"},
        {1234567.891, 10, 2, 0, u"1234567.89"},
        {1234567.891, 6, 2, 0, u"1234567.89"},
        {-0.5, 5, 0, -1, u"   -1"},
        {0.5, 5, 0, 0, u"    1"},
        {2.5, 3, 0, 0, u"  3"},
        {-2.5, 3, 0, 0, u" -3"},
        {-0.4, 3, 0, 0, u"  0"},
        {1234.5, 12, 2, -2, u"   ¥1,234.50"},
        {-1234, 10, 0, -2, u"   -¥1,234"},
        {0.49999999999999994, 3, 0, 0, u"  0"},
        {-1234.5, 8, 0, -1, u"  -1,235"},
        {999999999999999.5, 3, 0, 0, u"1000000000000000"},
        {4503599627370495.5, 3, 0, 0, u"4503599627370496"},
        {0.125, 6, 2, 0, u"  0.13"},
        {999.999, 8, 2, -1, u"1,000.00"},
        {0.001, 6, 2, 0, u"  0.00"},
        {0.0049, 6, 2, 0, u"  0.00"},
        {0.005, 6, 2, 0, u"  0.01"},
        {1.005, 6, 2, 0, u"  1.00"},
        {0.30000000000000004, 5, 1, 0, u"  0.3"},
        {123456789012.25, 3, 1, -1, u"123,456,789,012.3"},
        {0, 10, 3, -1, u"     0.000"},
        {1.5e20, 10, 0, -1, u"   1.5E+20"},
        {-1e18, 4, 0, 0, u"-1E+18"},
        {123456789012345678.0, 20, 0, -1, u"123,456,789,012,345,680"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.value);
        const core::NumberFormat format{c.wid, c.shosu,
                                        c.comma == -1       ? u'n'
                                            : c.comma == -2 ? u'm'
                                                            : u'f'};
        EXPECT_EQ(core::FormatNumber(c.value, format), QString::fromUtf16(c.shown));
    }
    // Values that cannot be formatted give a null string instead of text, even with a default
    // format.
    EXPECT_TRUE(core::FormatNumber(std::numeric_limits<double>::infinity(), {}).isNull());
    EXPECT_TRUE(core::FormatNumber(std::numeric_limits<double>::quiet_NaN(), {}).isNull());
}

TEST(NumberFormatTest, ParsesFormatSpecifications)
{
    // The specification needs the leading '%', an accepted type letter and a decimals part, as the
    // three rejected texts show.
    const auto f = core::ParseNumberFormat(u"%12.3m");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, 12);
    EXPECT_EQ(f->decimals, 3);
    EXPECT_EQ(f->type, u'm');
    EXPECT_FALSE(core::ParseNumberFormat(u"10.0n"));
    EXPECT_FALSE(core::ParseNumberFormat(u"%10.0x"));
    EXPECT_FALSE(core::ParseNumberFormat(u"%10"));
}

class DisplayTest : public ::testing::Test {
protected:
    DisplayTest() { files::ResetSheetState(app); }
    // The value is stored as given rather than computed from the text, so each test chooses the
    // value that ShowCell formats.
    void put(int c, int r, const QString& text, double value = 0)
    {
        app.sheet.CellText[c][r] = text;
        app.sheet.CellValue[c][r] = value;
        sheet::ShowCell(app, c, r);
    }
    const QString& shown(int c, int r) const { return app.sheet.GridText[c][r]; }
    platform::FakePlatform fakes;
    App app{fakes.services()};
};

TEST_F(DisplayTest, TextsAlignByColumnInUnitsOfW)
{
    // align 1 (right), wid 10: 4 units wide gets 6 blanks; 14 units loses 4 units on the left.
    app.sheet.ColFormat[2].align = 1;
    put(2, 1, QStringLiteral("\bwwww"));
    EXPECT_EQ(shown(2, 1), u"      wwww");
    put(2, 2, QStringLiteral("\babcdefghijklmn"));
    EXPECT_EQ(shown(2, 2), u"efghijklmn");
    // Full-width characters count two units each.
    put(2, 3, QStringLiteral("\b東京"));
    EXPECT_EQ(shown(2, 3), u"      東京");
    // Ten full-width characters make 20 units, so only the last five, 10 units, are kept.
    put(2, 4, QStringLiteral("\b東京都千代田区丸の内"));
    EXPECT_EQ(shown(2, 4), u"田区丸の内");

    app.sheet.ColFormat[3].align = 2;
    put(3, 1, QStringLiteral("'abc"));
    // The quote mark is hidden. Three units in width 10 leave 7 blanks, and align 2 puts 3 of them
    // in front, rounding the half down, with nothing padded after.
    EXPECT_EQ(shown(3, 1), u"   abc");
    put(3, 2, QStringLiteral("\babcdefghijkl")); // 2 over: drops 1 unit
    EXPECT_EQ(shown(3, 2), u"bcdefghijkl");

    put(4, 1, QStringLiteral("\babcdefghijklmnop")); // left: unchanged, the paint cuts it
    EXPECT_EQ(shown(4, 1), u"abcdefghijklmnop");
}

TEST_F(DisplayTest, NumbersFormulasAndOtherTexts)
{
    // For a tab-marked entry the grid shows the stored value formatted by the column, not the
    // typed text.
    put(1, 1, QStringLiteral("\t1234567"), 1234567);
    EXPECT_EQ(shown(1, 1), u" 1,234,567");
    put(1, 2, QStringLiteral("=A1*2"), 2469134);
    EXPECT_EQ(shown(1, 2), u" 2,469,134");
    put(1, 3, QString());
    EXPECT_EQ(shown(1, 3), u"");
    app.sheet.ColFormat[1].comma = -2;
    app.sheet.ColFormat[1].shosu = 2;
    // The rebuilt specification takes the column width 10, shosu 2 and the type 'm' chosen by
    // comma -2.
    sheet::BuildColumnFormat(app, 1);
    EXPECT_EQ(app.sheet.ColFormat[1].fmt, u"%10.2m");
    put(1, 4, QStringLiteral("\t-1234.5"), -1234.5);
    EXPECT_EQ(shown(1, 4), u"-¥1,234.50");
    // A value that cannot be formatted shows the entry as typed, never its mark.
    put(1, 5, QStringLiteral("=1E999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(shown(1, 5), u"=1E999");
    put(1, 6, QStringLiteral("\t-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(shown(1, 6), u"-1e400");
}

TEST_F(DisplayTest, BuildColumnFormatSetsWidthAndFormat)
{
    // shosu -1 comes back as 0, and comma 0 gives the type 'f'.
    app.sheet.ColFormat[5] = core::column_type{7, -1, 0, 0, {}, {}, {}, {}};
    sheet::BuildColumnFormat(app, 5);
    EXPECT_EQ(app.sheet.ColFormat[5].shosu, 0);
    EXPECT_EQ(app.sheet.ColFormat[5].fmt, u"%7.0f");
    // Each column is its width in text units plus 2 pixels. The heading column 0 is 6 units, the
    // default is 10 units, and the row height is the text height plus 2.
    EXPECT_EQ(app.grid.colWidths[5], 7 * platform::FakeTextMeasure::Unit + 2);
    EXPECT_EQ(app.grid.colWidths[0], 6 * platform::FakeTextMeasure::Unit + 2);
    EXPECT_EQ(app.grid.defaultColWidth, 10 * platform::FakeTextMeasure::Unit + 2);
    EXPECT_EQ(app.grid.rowHeight, platform::FakeTextMeasure::Height + 2);
}

TEST_F(DisplayTest, HeadingsFollowTheHeadingRow)
{
    // Each label is the column letter, a dot and the heading row's text without its mark. The
    // quote of '007 is dropped as well, and an empty cell leaves "A.".
    app.sheet.CellText[2][1] = QStringLiteral("\bPrice");
    app.sheet.CellText[3][1] = QStringLiteral("\t12");
    app.sheet.CellText[4][1] = QStringLiteral("=A2");
    app.sheet.CellText[5][1] = QStringLiteral("'007");
    app.sheet.HeadingRow = 1;
    sheet::RefreshColumnHeadings(app);
    EXPECT_EQ(app.sheet.GridText[1][0], u"A.");
    EXPECT_EQ(app.sheet.GridText[2][0], u"B.Price");
    EXPECT_EQ(app.sheet.GridText[3][0], u"C.12");
    EXPECT_EQ(app.sheet.GridText[4][0], u"D.=A2");
    EXPECT_EQ(app.sheet.GridText[5][0], u"E.007");
    // Row 21 lies beyond the 20 rows of a fresh sheet, and the labels fall back to the bare
    // letter.
    app.sheet.HeadingRow = 21;
    sheet::RefreshColumnHeadings(app);
    EXPECT_EQ(app.sheet.GridText[2][0], u"B");
}

// The result is the largest count of leading characters whose width is at most px. It is 0 when px
// is zero or less, when the text is empty, or when the whole text is narrower than px. For
// example, mixed at 610 units gives 300 wide characters (600 units) plus 10 narrow ones, so 310.
TEST_F(DisplayTest, CharsThatFitCountsWholeCharacters)
{
    const int u = platform::FakeTextMeasure::Unit;
    const QString half(1000, u'a');
    const QString mixed = QString(300, u'東') + QString(300, u'a'); // 600 units wide, then 300
    struct FitCase {
        QString text;
        int px;
        int fit;
    };
    const FitCase cases[] = {
        {QStringLiteral("abc"), 2 * u, 2},
        {QStringLiteral("東京"), 3 * u, 1},
        {QStringLiteral("abc"), 5 * u, 0}, // no prefix reaches the width
        {QStringLiteral("abc"), 0, 0},
        {QString(), 3 * u, 0},
        {half, 500 * u, 500},     // exact fit
        {half, 500 * u - 1, 499}, // the 500th character is one pixel over
        {half, 500 * u + 1, 500},
        {half, 1 * u, 1},
        {half, 1000 * u, 1000},
        {half, 1000 * u + 1, 0},
        {half, -5, 0},
        {mixed, 300 * u, 150},
        {mixed, 301 * u, 150}, // half of a wide character does not count
        {mixed, 599 * u, 299},
        {mixed, 600 * u, 300},
        {mixed, 610 * u, 310},
        {mixed, 900 * u, 600},
        {mixed, 900 * u + 1, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.left(8).toStdString() << "... (" << c.text.size()
                                        << ") px " << c.px);
        EXPECT_EQ(sheet::CharsThatFit(app, c.text, c.px), c.fit);
    }
}

} // namespace
