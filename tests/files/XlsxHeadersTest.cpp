/*
 * Checks the conversion between a workbook's header or footer codes and three HeaderBox values for
 * the left, centre and right parts. ParseHeaderFooter splits the codes by section and moves the
 * font, size, style and colour codes into the box's fields. HeaderFooterCodes builds the codes
 * back, reading cells through a callback and keeping within a length limit.
 */
#include "files/xlsx/XlsxHeaders.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using files::xlsx::HeaderBox;

namespace {

TEST(XlsxHeadersTest, WorkbookCodesBecomeBoxesWithPlaceholdersAndFonts)
{
    const auto boxes = files::xlsx::ParseHeaderFooter(
        u"&L&\"IPAGothic,Bold Italic\"&12&U左 &P/&N&C中央 &A &Z&G&R&KFF0000A&&B &D &T &F\n次"_s,
        u"売上"_s);
    // &L opens the left box. The quoted font name and style, &12 and &U become fields, &P stays
    // and &N is dropped. In the other boxes &A becomes the sheet name, &Z and &G vanish, &K sets
    // the colour, and a line break becomes a blank.
    EXPECT_EQ(boxes[0].text, u"左 &P/");
    EXPECT_EQ(boxes[0].fontName, u"IPAGothic");
    EXPECT_EQ(boxes[0].fontSize, 12);
    EXPECT_TRUE(boxes[0].bold && boxes[0].italic && boxes[0].underline);
    EXPECT_EQ(boxes[1].text, u"中央 売上 ");
    EXPECT_TRUE(boxes[1].fontName.isEmpty());
    EXPECT_EQ(boxes[2].text, u"A&&B &D &T &F 次");
    EXPECT_EQ(boxes[2].color, std::optional<std::uint32_t>(0xFF0000));
    // Without a section code the text is centred; a sheet name's ampersand is doubled.
    EXPECT_EQ(files::xlsx::ParseHeaderFooter(u"&A"_s, u"R&D"_s)[1].text, u"R&&D");
}

TEST(XlsxHeadersTest, BoxesBecomeCodesWithinTheLimit)
{
    const auto cell = [](int col, int row) {
        return col == 1 && row == 1 ? u"1,234 &P"_s : QString();
    };
    HeaderBox left{u"&CA1 &j &p &f 100%& &X"_s, u"IPAGothic"_s, 12, true, false, false, 0x0000FF};
    HeaderBox centre{u"12月"_s, QString(), 14};
    // &CA1 becomes A1's text with its & doubled, and &p, &f and &j become &P, &F and &D; a lone &
    // and &X are doubled. The centre text begins with digits, and &B&B stands between &14 and 12
    // so the digits are not read as part of the size.
    EXPECT_EQ(files::xlsx::HeaderFooterCodes({left, centre, HeaderBox{}}, cell),
              u"&L&\"IPAGothic,Bold\"&12&K0000FF1,234 &&P &D &P &F 100%&& &&X"
              u"&C&14&B&B12月"_s);
    // Too long for the limit: the fonts go first, then the texts are cut.
    HeaderBox longer{QString(300, u'字')};
    // With 300 characters in each of two boxes, the default limit of 255 first drops the centre's
    // &14 and then cuts the texts. The explicit limit of 80 is kept as well.
    const QString codes = files::xlsx::HeaderFooterCodes({longer, centre, longer}, cell);
    EXPECT_LE(codes.size(), 255);
    EXPECT_TRUE(codes.startsWith(u"&L字字"));
    EXPECT_FALSE(codes.contains(u"&14"));
    EXPECT_LE(files::xlsx::HeaderFooterCodes({longer, centre, longer}, cell, 80).size(), 80);
}

} // namespace
