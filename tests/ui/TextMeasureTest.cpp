#include "platform/qt/QtTextMeasure.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The measure skips the layout of ASCII texts when the font allows it, and lays out any
// other text once per font: the widths must be those of the layout, in every font and size,
// for texts of every kind, asked for once or again, after other fonts.
TEST(TextMeasureTest, WidthsAreThoseOfTheLayoutInEveryFont)
{
    const platform::FontSpec fonts[] = {{},
                                        {QString(), 9},
                                        {QString(), 14, true},
                                        {QString(), 20, false, true},
                                        {QStringLiteral("ＭＳ Ｐ明朝"), 11},
                                        {QStringLiteral("DejaVu Sans"), 10},
                                        {QStringLiteral("IPAGothic"), 13}};
    const QString texts[] = {QString(),
                             QStringLiteral("0"),
                             QStringLiteral("12345.67"),
                             QStringLiteral("-1,234,567"),
                             QStringLiteral("SKU-0042"),
                             QStringLiteral("Smith, J. say \"hi\""),
                             QStringLiteral("WWWWWWWWWWiiiiiiiiii"),
                             QString(200, u'8'),
                             QStringLiteral("東京 支店"),
                             QStringLiteral("ｶﾅ入力"),
                             QStringLiteral("¥1,200"),
                             QStringLiteral("a\tb")};
    platform::QtTextMeasure measure;
    for (const platform::FontSpec& font : fonts) {
        measure.setFont(font);
        const QFontMetrics metrics(measure.font());
        for (int round = 1; round <= 2; ++round)
            for (const QString& text : texts) {
                SCOPED_TRACE(
                    (font.name + u' ' + QString::number(font.size) + u' ' + text).toStdString());
                EXPECT_EQ(measure.textPixels(text), platform::HalfWidthYenAdvance(metrics, text));
            }
    }
}

TEST(TextMeasureTest, ATextThatOnlyViewsItsCharactersIsMeasuredByWhatItHoldsThen)
{
    platform::QtTextMeasure measure;
    const QFontMetrics metrics(measure.font());
    QString chars = QString::fromUtf16(u"東京"); // a buffer of its own, changed in place
    const int wide = measure.textPixels(QString::fromRawData(chars.constData(), 2));
    // The characters change under the view; many other texts are measured meanwhile.
    chars[0] = QChar(platform::YenSign);
    chars[1] = QChar(platform::YenSign);
    for (int i = 0; i < 300; ++i)
        measure.textPixels(QStringLiteral("支店") + QString::number(i));
    EXPECT_EQ(measure.textPixels(QStringLiteral("東京")), wide);
    EXPECT_EQ(measure.textPixels(chars), platform::HalfWidthYenAdvance(metrics, chars));
    EXPECT_NE(measure.textPixels(chars), wide);
}

} // namespace
