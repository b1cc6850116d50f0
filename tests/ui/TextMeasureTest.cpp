#include "platform/qt/QtTextMeasure.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The measure skips the layout of ASCII texts when the font allows it: the widths must be
// those of the layout, in every font and size, for texts of every kind.
TEST(TextMeasureTest, WidthsAreThoseOfTheLayoutInEveryFont)
{
    const platform::FontSpec fonts[] = {
        {}, {QString(), 9}, {QString(), 14, true}, {QString(), 20, false, true},
        {QStringLiteral("ＭＳ Ｐ明朝"), 11}, {QStringLiteral("DejaVu Sans"), 10},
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
    for (const platform::FontSpec& font : fonts) {
        platform::QtTextMeasure measure;
        measure.setFont(font);
        const QFontMetrics metrics(measure.font());
        for (const QString& text : texts) {
            SCOPED_TRACE((font.name + u' ' + QString::number(font.size) + u' ' + text).toStdString());
            EXPECT_EQ(measure.textPixels(text), platform::HalfWidthYenAdvance(metrics, text));
        }
    }
}

} // namespace
