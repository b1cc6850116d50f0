#pragma once

#include "platform/TextMeasure.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

class QPainter;

namespace platform {

/// U+00A5, the Yen sign of the currency format: a half-width character that Japanese fonts
/// draw full-width. The grid, the printer and the preview give it the width of a half-width
/// character, as every number's padding counts it.
constexpr char16_t YenSign = 0x00A5;
/// The text's advance with every Yen sign as wide as the letter w.
int HalfWidthYenAdvance(const QFontMetrics& metrics, const QString& text);
/// Draws the text in the painter's font, its baseline starting at `origin`, every Yen sign
/// squeezed into the width of the letter w.
void DrawHalfWidthYen(QPainter& painter, QPointF origin, const QString& text);
/// Draws one line left-aligned and centred vertically in `rect`, cut at the rectangle's
/// edges, every Yen sign squeezed into the width of the letter w.
void DrawHalfWidthYen(QPainter& painter, const QRectF& rect, const QString& text);

/// QFont of the grid: fixed pitch, "ＭＳ ゴシック" substituted by IPAGothic.
QFont GridQFont(const FontSpec& wanted);
/// Registers the substitutions of the program's Windows font names (once per process).
void InstallFontSubstitutions();

class QtTextMeasure : public TextMeasure {
public:
    QtTextMeasure();
    void setFont(const FontSpec& font) override;
    int textPixels(const QString& text) const override;
    int asciiPixels(qsizetype n) const override;
    int textHeight(const QString& text) const override;
    const QFont& font() const { return m_font; }

private:
    void learnFont();

    QFont m_font;
    QFontMetrics m_metrics;
    /// When every printable ASCII character has one advance and a run of them is exactly as
    /// wide as that many advances (checked on the font), the advance in 1/64 pixels: an
    /// ASCII text is then measured without laying it out. 0: every text is laid out.
    int m_asciiAdvance64 = 0;
    /// Widths of the texts laid out in this font: a sheet repeats its texts.
    mutable QHash<QString, int> m_laidOut;
};

} // namespace platform
