/*
 * Checks the workbook style helpers against tables of cases. Number formats are classified into a
 * NumberStyle, either from a built-in id alone or from a custom format code. Serial numbers are
 * turned into date and time text under the 1900 and 1904 systems, and border names and RGB colours
 * are mapped to line styles and line colours. A small styles part is also parsed, and the packed
 * lines and alignment of its one cell format are read back.
 */
#include "files/xlsx/XlsxStyles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using files::xlsx::NumberStyle;

namespace {

TEST(XlsxStylesTest, NumberFormatsAsColumnFormatsOrDates)
{
    // Builds the expected style of a fixed-point format from its decimals, thousands separator and
    // yen flag, and leaves every other field at its default.
    const auto fixed = [](int decimals, bool thousands, bool yen = false) {
        NumberStyle s;
        s.kind = NumberStyle::Fixed;
        s.decimals = decimals;
        s.thousands = thousands;
        s.yen = yen;
        return s;
    };
    // Builds the expected style of any other kind; seconds and elapsed matter only for the time
    // rows below.
    const auto kind = [](NumberStyle::Kind k, bool seconds = false, bool elapsed = false) {
        NumberStyle s;
        s.kind = k;
        s.seconds = seconds;
        s.elapsed = elapsed;
        return s;
    };
    // Rows with an id below 164 have an empty code, so the id alone decides. Rows with id 164
    // carry a format code, so they test the parsing of that code.
    const struct {
        int id;
        QString code;
        NumberStyle style;
    } cases[] = {
        {0, QString(), NumberStyle{}},
        {3, QString(), fixed(0, true)},
        {4, QString(), fixed(2, true)},
        {7, QString(), fixed(2, true, true)}, // currency of a Japanese locale
        {10, QString(), kind(NumberStyle::Other)},
        {14, QString(), kind(NumberStyle::Date)},
        {31, QString(), kind(NumberStyle::Date)}, // 年月日 of a Japanese locale
        {21, QString(), kind(NumberStyle::Time, true)},
        {22, QString(), kind(NumberStyle::DateTime)},
        {164, u"General"_s, NumberStyle{}},
        {164, u"0.000"_s, fixed(3, false)},
        {164, u"#,##0.0_);[Red](#,##0.0)"_s, fixed(1, true)},
        {164, u"\"¥\"#,##0"_s, fixed(0, true, true)},
        {164, u"[$¥-411]#,##0.00"_s, fixed(2, true, true)},
        {164, u"\\¥#,##0;\\¥-#,##0"_s, fixed(0, true, true)},
        {164, u"#,##0\"円\""_s, fixed(0, true)},
        {164, u"#,##0,"_s, kind(NumberStyle::Other)}, // scaled by a thousand
        {164, u"0.00%"_s, kind(NumberStyle::Other)},
        {164, u"0.00E+00"_s, kind(NumberStyle::Other)},
        {164, u"# ?/?"_s, kind(NumberStyle::Other)},
        {164, u"@"_s, kind(NumberStyle::Other)},
        {164, u"yyyy/mm/dd"_s, kind(NumberStyle::Date)},
        {164, u"ggge\"年\"m\"月\"d\"日\""_s, kind(NumberStyle::Date)},
        {164, u"[$-411]yyyy\"年\"m\"月\""_s, kind(NumberStyle::Date)},
        {164, u"h:mm"_s, kind(NumberStyle::Time)},
        {164, u"mm:ss"_s, kind(NumberStyle::Time, true)},
        {164, u"[h]:mm:ss"_s, kind(NumberStyle::Time, true, true)},
        {164, u"yyyy/m/d h:mm AM/PM"_s, kind(NumberStyle::DateTime)},
        {164, u"\"合計\""_s, NumberStyle{}},
    };
    for (const auto& c : cases) {
        // The trace joins id and code, so a failing row reads as, for example, "164 0.000".
        SCOPED_TRACE((QString::number(c.id) + u' ' + c.code).toStdString());
        // Whole styles are compared, so a wrong decimals count or flag fails as surely as a wrong
        // kind.
        EXPECT_EQ(files::xlsx::ClassifyNumberFormat(c.id, c.code), c.style);
    }
}

TEST(XlsxStylesTest, SerialNumbersAsTheDatesAJapaneseUserWrites)
{
    NumberStyle date;
    date.kind = NumberStyle::Date;
    NumberStyle time;
    time.kind = NumberStyle::Time;
    // The seconds and elapsed styles are copied from the time style and then widened, so each
    // differs from the one before by one flag.
    NumberStyle seconds = time;
    seconds.seconds = true;
    NumberStyle both;
    both.kind = NumberStyle::DateTime;
    NumberStyle elapsed = seconds;
    elapsed.elapsed = true;
    // Worked example: 0.5729166666666666 of a day is 13.75 hours, giving 13:45. 0.57296 is
    // 49503.744 seconds and shows as 13:45:04, so seconds are rounded. 46367.99999999 rounds up
    // into the next day's 0:00, and 1.5 elapsed days show as 36 hours.
    const struct {
        double serial;
        NumberStyle style;
        bool date1904;
        const char16_t* text; // nullptr: no date
    } cases[] = {
        {46367, date, false, u"2026/12/11"},
        {1, date, false, u"1900/1/1"},
        {59, date, false, u"1900/2/28"},
        {60, date, false, u"1900/2/29"}, // the day the 1900 system counts but never was
        {61, date, false, u"1900/3/1"},
        {0, date, false, u"1900/1/0"},
        {0, date, true, u"1904/1/1"},
        {0.5729166666666666, time, false, u"13:45"},
        {0.57296, seconds, false, u"13:45:04"},
        {46367.99999999, both, false, u"2026/12/12 0:00"},
        {1.5, elapsed, false, u"36:00:00"},
        {-1, date, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const auto text = files::xlsx::SerialDateText(c.serial, c.style, c.date1904);
        // A null expected text requires the optional to be empty, as for the negative serial.
        if (!c.text) {
            EXPECT_FALSE(text.has_value());
            continue;
        }
        // Stops this row before the empty optional would be dereferenced.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromUtf16(c.text));
    }
}

TEST(XlsxStylesTest, BordersAsTheNearestRuledLines)
{
    EXPECT_EQ(files::xlsx::LineStyleOfBorder(u"thin"), 1);
    EXPECT_EQ(files::xlsx::LineStyleOfBorder(u"double"), 3);
    EXPECT_EQ(files::xlsx::LineStyleOfBorder(u"hair"), 5);
    EXPECT_EQ(files::xlsx::LineStyleOfBorder(u"mediumDashDotDot"), 7);
    EXPECT_EQ(files::xlsx::LineStyleOfBorder(u"none"), 0);
    // Each of the seven line styles must name a border that maps back to the same style, so no two
    // styles share a border name.
    for (int style = 1; style <= 7; ++style)
        EXPECT_EQ(files::xlsx::LineStyleOfBorder(
                      QString::fromLatin1(files::xlsx::BorderOfLineStyle(style))),
                  style);
    // Only the chosen index is checked, not the distance measure behind it.
    EXPECT_EQ(files::xlsx::NearestLineColor(0xFF0000), 9);  // red
    EXPECT_EQ(files::xlsx::NearestLineColor(0x00B050), 6);  // a green nearest to teal
    EXPECT_EQ(files::xlsx::NearestLineColor(0x4472C4), 7);  // Office blue: gray
    EXPECT_EQ(files::xlsx::NearestLineColor(0xFFFFFE), 15); // white

    // Theme, indexed and tinted colours of a styles part.
    const QByteArray styles =
        "<styleSheet><borders count=\"1\"><border>"
        "<left style=\"thin\"><color theme=\"1\"/></left>"
        "<right style=\"medium\"><color indexed=\"10\"/></right>"
        "<top style=\"dashed\"><color theme=\"0\" tint=\"-0.5\"/></top>"
        "<bottom style=\"thick\"><color rgb=\"FF0000FF\"/></bottom>"
        "</border></borders><cellXfs><xf numFmtId=\"0\" borderId=\"0\">"
        "<alignment horizontal=\"centerContinuous\"/></xf></cellXfs></styleSheet>";
    // Receives the reason when parsing fails, so the assertion message can show it.
    QString problem;
    const auto parsed =
        files::xlsx::ParseStyles(styles, files::xlsx::ParseThemeColors(QByteArray()), problem);
    ASSERT_TRUE(parsed.has_value()) << problem.toStdString();
    // The single border comes back as four packed bytes, one per side, reflecting both the styles
    // and the resolved colours of the XML above.
    EXPECT_EQ(parsed->at(0).lines, (std::array<std::uint8_t, 4>{0x10, 0x29, 0x47, 0x3C}));
    EXPECT_EQ(parsed->at(0).align, 2);
    EXPECT_EQ(parsed->at(5).align, -1); // an index that names no format
}

} // namespace
