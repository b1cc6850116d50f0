/*
 * Measures and draws grid text so that every Yen sign takes the width of the letter w, and builds
 * the fixed-pitch QFont the grid uses. Drawing splits the text at Yen signs and squeezes each sign
 * with a painter transform, while measuring subtracts the excess width once per sign.
 * QtTextMeasure keeps per-font knowledge: learnFont checks whether printable ASCII can be measured
 * by arithmetic, and other short texts have their widths cached in m_laidOut. setFont clears that
 * cache and learns the new font again.
 */
#include "platform/qt/QtTextMeasure.h"

#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

/// Draws the text's pieces between Yen signs with `piece`(x, text) from x on, and each Yen
/// sign the same way, squeezed to the width of the letter w.
template <typename Piece>
void drawPieces(QPainter& painter, qreal x, const QString& text, Piece piece)
{
    // Metrics of the painter's device, so advances are in that device's resolution (printer pixels
    // on a printer), matching where drawText places the pieces.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString yenSign{QChar(YenSign)};
    const qreal yen = metrics.horizontalAdvance(yenSign);
    const qreal half = metrics.horizontalAdvance(QStringLiteral("w"));
    // When the font already draws the Yen sign no wider than w, or the text has none, it is drawn
    // in one piece.
    if (yen <= half || !text.contains(QChar(YenSign))) {
        piece(x, text);
        return;
    }
    qsizetype start = 0;
    // Example "12¥3": "12" is drawn at x and x grows by its advance, then the sign is drawn scaled
    // to half/yen and x grows by half, then "3" is drawn and end reaches the text's size, which
    // stops the loop.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QChar(YenSign), start);
        if (end < 0)
            end = text.size();
        if (end > start) {
            const QString part = text.mid(start, end - start);
            piece(x, part);
            x += metrics.horizontalAdvance(part);
        }
        if (end == text.size())
            break;
        // translate comes before scale so the squeeze is about the sign's own left edge; restore
        // keeps the scale from reaching the next piece.
        painter.save();
        painter.translate(x, 0);
        painter.scale(half / yen, 1);
        piece(0, yenSign);
        painter.restore();
        x += half;
        start = end + 1;
    }
}

} // namespace

int HalfWidthYenAdvance(const QFontMetrics& metrics, const QString& text)
{
    const int width = metrics.horizontalAdvance(text);
    const int yen = metrics.horizontalAdvance(QChar(YenSign));
    const int half = metrics.horizontalAdvance(u'w');
    if (yen <= half)
        return width;
    // Example: "¥100" measuring 32 with a 16-pixel Yen sign and an 8-pixel w gives 32 - 1 * 8 =
    // 24.
    return width - int(text.count(QChar(YenSign))) * (yen - half);
}

void DrawHalfWidthYen(QPainter& painter, QPointF origin, const QString& text)
{
    drawPieces(painter, origin.x(), text, [&](qreal x, const QString& part) {
        painter.drawText(QPointF(x, origin.y()), part);
    });
}

void DrawHalfWidthYen(QPainter& painter, const QRectF& rect, const QString& text)
{
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (!text.contains(QChar(YenSign))) {
        painter.drawText(rect, flags, text);
        return;
    }
    painter.save();
    // Each piece's rectangle starts at the piece's x but keeps the full width, so it reaches past
    // rect on the right; the intersecting clip cuts the drawing back to rect.
    painter.setClipRect(rect, Qt::IntersectClip);
    drawPieces(painter, rect.left(), text, [&](qreal x, const QString& part) {
        painter.drawText(QRectF(x, rect.top(), rect.width(), rect.height()),
                         flags | Qt::TextDontClip, part);
    });
    painter.restore();
}

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
}

QFont GridQFont(const FontSpec& wanted)
{
    InstallFontSubstitutions();
    // An empty name falls back to the default grid family, and a size of zero or below falls back
    // to DefaultFontPoints.
    QFont font(wanted.name.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : wanted.name);
    font.setPointSize(wanted.size > 0 ? wanted.size : DefaultFontPoints);
    // The fixed-pitch flag and the TypeWriter hint steer Qt's fallback towards a monospaced family
    // when the named one is missing.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

QtTextMeasure::QtTextMeasure()
    : m_font(GridQFont(FontSpec{}))
    , m_metrics(m_font)
{
    learnFont();
}

void QtTextMeasure::setFont(const FontSpec& font)
{
    m_font = GridQFont(font);
    m_metrics = QFontMetrics(m_font);
    // Cached widths belong to the previous font.
    m_laidOut.clear();
    learnFont();
}

void QtTextMeasure::learnFont()
{
    // Reset first, so every early return leaves the arithmetic path switched off.
    m_asciiAdvance64 = 0;
    const QFontMetricsF exact(m_font);
    const qreal advance = exact.horizontalAdvance(QChar(u'0'));
    // All 95 printable characters from 0x20 to 0x7E must match the advance of '0'.
    for (char16_t ch = 0x20; ch < 0x7F; ++ch)
        if (exact.horizontalAdvance(QChar(ch)) != advance)
            return;
    // Advance in 1/64 pixel: 7.5 px gives 480.
    const int advance64 = qRound(advance * 64);
    // Runs of every length up to a long cell, in a mix of characters, as the layout
    // measures them.
    QString run;
    for (int n = 1; n <= 300; ++n) {
        // 37 and 95 share no factor, so the run cycles through every printable character in a
        // mixed order.
        run += QChar(char16_t(0x20 + (n * 37) % 0x5F));
        // Each integer run width must equal the rounded product; with 480, n = 3 gives (1440 + 32)
        // / 64 = 23, that is 22.5 rounded up.
        if (m_metrics.horizontalAdvance(run) != (n * advance64 + 32) / 64)
            return;
    }
    m_asciiAdvance64 = advance64;
}

int QtTextMeasure::textPixels(const QString& text) const
{
    // Only texts made wholly of printable ASCII take the arithmetic path; a Yen sign, a tab or any
    // other character is laid out.
    if (m_asciiAdvance64 > 0) {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar ch) {
            return ch.unicode() >= 0x20 && ch.unicode() < 0x7F;
        });
        if (ascii)
            return int((text.size() * m_asciiAdvance64 + 32) / 64);
    }
    // Texts over 64 characters are measured every time and never cached; the cache is emptied in
    // one go at 8192 entries, so it never grows past that.
    constexpr qsizetype LongestKept = 64;
    constexpr qsizetype MostKept = 8192;
    if (text.size() > LongestKept)
        return HalfWidthYenAdvance(m_metrics, text);
    if (const auto it = m_laidOut.constFind(text); it != m_laidOut.cend())
        return *it;
    const int width = HalfWidthYenAdvance(m_metrics, text);
    if (m_laidOut.size() >= MostKept)
        m_laidOut.clear();
    // A copy of the characters: the text may only view them (QString::fromRawData).
    m_laidOut.insert(QString(text.constData(), text.size()), width);
    return width;
}

int QtTextMeasure::asciiPixels(qsizetype n) const
{
    // -1 when the font failed learnFont's checks.
    return m_asciiAdvance64 > 0 ? int((n * m_asciiAdvance64 + 32) / 64) : -1;
}

int QtTextMeasure::textHeight(const QString&) const
{
    // One line's height, whatever the text.
    return m_metrics.height();
}

} // namespace platform
