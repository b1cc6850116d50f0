/*
 * Reads a workbook's theme and styles parts into what the sheet can show: number formats, text
 * alignment and border lines. ParseThemeColors collects the theme's twelve scheme colours in the
 * styles' order, and ParseStyles passes them to StylesParser, which resolves theme references in
 * border colours through them. StylesParser records number format codes, any indexed palette
 * override, borders and cellXfs entries as XmlScanner hands it tokens, then result() joins these
 * into one CellStyle per xf. ClassifyNumberFormat turns a built-in id or a format code into a
 * NumberStyle, which SerialDateText uses to write a serial as a date or time. Border colours and
 * styles are reduced to sixteen line colours and seven line styles, packed per edge as style*16 +
 * colour.
 */
#include "files/xlsx/XlsxStyles.h"

#include "files/xlsx/XlsxXml.h"
#include "print/Lines.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>

namespace files::xlsx {

namespace {

/// The workbook's default palette of indexed colours 0..63 (64 and 65: window text and
/// background).
constexpr std::array<std::uint32_t, 66> IndexedColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000,
    0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC,
    0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF,
    0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF,
    0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600,
    0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
    0x333333, 0x000000, 0xFFFFFF};

/// Office's theme colours in the styles' order: lt1 dk1 lt2 dk2 accent1..6 hlink folHlink.
constexpr std::array<std::uint32_t, 12> OfficeTheme = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A,
                                                       0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000,
                                                       0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Reads the last six hex digits, so an ARGB value such as "FFC00000" gives 0xC00000; text that
// does not parse, including empty text, gives 0.
std::uint32_t hexColor(QStringView text)
{
    bool ok = false;
    const std::uint32_t value = text.right(6).toUInt(&ok, 16);
    return ok ? value & 0xFFFFFF : 0;
}

/// A colour lightened (tint > 0) or darkened (tint < 0) in its lightness, as the styles
/// define tints.
std::uint32_t tinted(std::uint32_t rgb, double tint)
{
    // A zero or non-finite tint leaves the colour as it is; the clamp keeps the new lightness
    // within 0..1.
    if (tint == 0 || !std::isfinite(tint))
        return rgb;
    tint = std::clamp(tint, -1.0, 1.0);
    // The colour is taken into hue, saturation and lightness, each channel scaled to 0..1.
    double r = ((rgb >> 16) & 255) / 255.0;
    double g = ((rgb >> 8) & 255) / 255.0;
    double b = (rgb & 255) / 255.0;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    double l = (hi + lo) / 2;
    double s = 0;
    double h = 0;
    if (hi != lo) {
        const double d = hi - lo;
        // Saturation is the channel spread over the lightness range it can use, which differs
        // above and below half lightness.
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        // The hue is found in sixths of the circle from whichever channel is highest, then brought
        // into 0..1 by the division below.
        h = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
        h /= 6;
    }
    // A darkening tint scales lightness toward 0, and a lightening one moves it toward 1. For
    // accent 0x4472C4, l = (0.7686 + 0.2667) / 2 = 0.5176, and tint 0.4 gives 0.5176 * 0.6 + 0.4 =
    // 0.7106.
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    // Turns the hue offset t, wrapped into 0..1, back into one channel between p and q.
    const auto channel = [](double p, double q, double t) {
        t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // A grey has no hue, so every channel takes the lightness. For 0x808080 with tint -0.5, l =
    // 0.502 becomes 0.251 and gives 0x404040.
    if (s == 0) {
        r = g = b = l;
    } else {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = channel(p, q, h + 1.0 / 3);
        g = channel(p, q, h);
        b = channel(p, q, h - 1.0 / 3);
    }
    // The clamp keeps rounding error from carrying a channel past 0 or 255 into its neighbour's
    // bits.
    const auto byte = [](double v) {
        return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool isDigitPlaceholder(QChar ch)
{
    return ch == u'0' || ch == u'#' || ch == u'?';
}

// The half-width and full-width yen signs both count, and so does the backslash.
bool isYen(QChar ch)
{
    return ch == u'\u00A5' || ch == u'\uFFE5' || ch == u'\\';
}

NumberStyle fixed(int decimals, bool thousands, bool yen = false)
{
    NumberStyle s;
    s.kind = NumberStyle::Fixed;
    s.decimals = decimals;
    s.thousands = thousands;
    s.yen = yen;
    return s;
}

NumberStyle ofKind(NumberStyle::Kind kind, bool seconds = false)
{
    NumberStyle s;
    s.kind = kind;
    s.seconds = seconds;
    return s;
}

// Built-in format ids that the styles part gives no numFmt for. An id not listed here, such as 23,
// gives nullopt, which ClassifyNumberFormat shows as General. For example, 14 gives Date and 46
// gives elapsed hours with seconds.
std::optional<NumberStyle> builtIn(int id)
{
    switch (id) {
    case 0: return NumberStyle{};
    case 1: return fixed(0, false);
    case 2: return fixed(2, false);
    case 3:
    case 37:
    case 38:
    case 41: return fixed(0, true);
    case 4:
    case 39:
    case 40:
    case 43: return fixed(2, true);
    // Currency in a Japanese locale: the Yen sign.
    case 5:
    case 6:
    case 42: return fixed(0, true, true);
    case 7:
    case 8:
    case 44: return fixed(2, true, true);
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 48:
    case 49: return ofKind(NumberStyle::Other);
    case 18:
    case 20: return ofKind(NumberStyle::Time);
    case 19:
    case 21:
    case 45:
    case 47: return ofKind(NumberStyle::Time, true);
    case 46: {
        NumberStyle s = ofKind(NumberStyle::Time, true);
        s.elapsed = true;
        return s;
    }
    case 22: return ofKind(NumberStyle::DateTime);
    default: break;
    }
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return ofKind(NumberStyle::Date);
    return std::nullopt;
}

/// The first section of a format code (the one for positive numbers).
QStringView firstSection(QStringView code)
{
    // Semicolons inside double quotes or after a backslash do not end the section. For example,
    // "#,##0;[Red]-#,##0" gives "#,##0", and an unclosed quote makes the rest of the code one
    // section.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && ch == u'\\')
            ++i;
        else if (!quoted && ch == u';')
            return code.left(i);
    }
    return code;
}

} // namespace

// An empty code means the id is a built-in format. A non-empty code is classified from its first
// section alone, letter by letter, with date and time letters taking precedence over everything
// else.
NumberStyle ClassifyNumberFormat(int id, QStringView code)
{
    if (code.isEmpty()) {
        if (std::optional<NumberStyle> style = builtIn(id))
            return *style;
        return NumberStyle{};
    }
    const QStringView section = firstSection(code);
    if (section.compare(u"General", Qt::CaseInsensitive) == 0)
        return NumberStyle{};
    bool date = false;
    bool time = false;
    bool month = false; // m that is a month unless it stands beside hours or seconds
    bool seconds = false;
    bool elapsed = false;
    bool other = false;
    bool yen = false;
    bool thousands = false;
    bool point = false;
    bool digits = false;
    int decimals = 0;
    QChar last; // the last date or time letter, for m after h
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        const QChar lower = ch.toLower();
        // Quoted literal text matters only for a yen sign inside it. An unclosed quote ends the
        // scan.
        if (ch == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const QStringView literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            yen = yen || std::any_of(literal.begin(), literal.end(), isYen);
            i = end < 0 ? section.size() : end;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            if (ch == u'\\' && i + 1 < section.size() && isYen(section[i + 1]))
                yen = true;
            ++i;
        } else if (ch == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            const QStringView inner = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (inner.startsWith(u'$'))
                yen = yen || std::any_of(inner.begin(), inner.end(), isYen);
            else if (!inner.isEmpty()
                     && (inner[0].toLower() == u'h' || inner[0].toLower() == u'm'
                         || inner[0].toLower() == u's')
                     && std::all_of(inner.begin(), inner.end(),
                                    [&](QChar c) { return c.toLower() == inner[0].toLower(); })) {
                time = elapsed = true;
                seconds = seconds || inner[0].toLower() == u's';
            }
            i = end < 0 ? section.size() : end;
        } else if (isYen(ch)) {
            yen = true;
        } else if (lower == u'y' || lower == u'd' || lower == u'g' || lower == u'b') {
            date = true;
            last = lower;
        } else if (lower == u'e'
                   && (i + 1 >= section.size()
                       || (section[i + 1] != u'+' && section[i + 1] != u'-'))) {
            date = true; // the year of the Japanese era
            last = lower;
        } else if (lower == u'e') {
            other = true; // exponent
        } else if (lower == u'h') {
            time = true;
            last = lower;
        } else if (lower == u's') {
            time = seconds = true;
            last = lower;
        } else if (lower == u'm') {
            // Minutes after hours or before seconds (h:mm, mm:ss), else the month.
            qsizetype j = i;
            while (j < section.size() && section[j].toLower() == u'm')
                ++j;
            qsizetype k = j;
            while (k < section.size() && !section[k].isLetter())
                ++k;
            const bool minutes =
                last == u'h' || (k < section.size() && section[k].toLower() == u's');
            time = time || minutes;
            month = month || !minutes;
            last = lower;
            i = j - 1;
        } else if (section.mid(i).startsWith(u"AM/PM", Qt::CaseInsensitive)) {
            time = true;
            i += 4;
        } else if (section.mid(i).startsWith(u"A/P", Qt::CaseInsensitive)) {
            time = true;
            i += 2;
        } else if (isDigitPlaceholder(ch)) {
            digits = true;
            if (point)
                ++decimals;
        } else if (ch == u'.') {
            point = true;
        } else if (ch == u',') {
            const bool between = i + 1 < section.size() && isDigitPlaceholder(section[i + 1]);
            if (between && !point)
                thousands = true;
            else if (!between && digits)
                other = true; // scaled by a thousand
        } else if (ch == u'%' || ch == u'@' || (ch == u'/' && digits)) {
            other = true;
        }
    }
    date = date || month;
    // Date and time letters together give DateTime, and the seconds and elapsed flags go with
    // either time kind.
    if (date || time) {
        NumberStyle s = ofKind(date && time ? NumberStyle::DateTime
                                   : date   ? NumberStyle::Date
                                            : NumberStyle::Time,
                               seconds);
        s.elapsed = elapsed;
        return s;
    }
    if (other)
        return ofKind(NumberStyle::Other);
    // A section with no placeholders at all, such as pure literal text, falls back to General.
    if (!digits)
        return NumberStyle{};
    // The decimal count is capped at 16.
    return fixed(std::min(decimals, 16), thousands, yen);
}

// Serials outside 0..2958466 or non-finite give nullopt. The fraction is rounded to whole seconds,
// so 1.5 gives day 1 at 43200 s, which is "12:00".
std::optional<QString> SerialDateText(double serial, const NumberStyle& style, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return std::nullopt;
    double days = std::floor(serial);
    qint64 secondsOfDay = std::llround((serial - days) * 86400.0);
    // Rounding can reach a full day, as with 0.999999, so it carries into the next day at 0:00.
    if (secondsOfDay >= 86400) {
        secondsOfDay -= 86400;
        days += 1;
    }
    QString time;
    if (style.kind == NumberStyle::Time || style.kind == NumberStyle::DateTime) {
        qint64 hours = secondsOfDay / 3600;
        // Elapsed hours take in the whole days: 1.25 with "[h]:mm" gives "30:00".
        if (style.kind == NumberStyle::Time && style.elapsed)
            hours += qint64(days) * 24;
        time = QString::number(hours) + u':'
            + QStringLiteral("%1").arg(secondsOfDay / 60 % 60, 2, 10, QLatin1Char('0'));
        if (style.seconds)
            time += u':' + QStringLiteral("%1").arg(secondsOfDay % 60, 2, 10, QLatin1Char('0'));
        if (style.kind == NumberStyle::Time)
            return time;
    }
    QString date;
    const qint64 d = qint64(days);
    // In the 1900 system, day 60 is the nonexistent 1900/2/29 and day 0 is written as "1900/1/0".
    // Days below 60 count from 1899/12/31, so 1 is 1900/1/1. Later days count from 1899/12/30, so
    // 61 is 1900/3/1. In the 1904 system, day 0 is 1904/1/1.
    if (!date1904 && d == 60) {
        date = QStringLiteral("1900/2/29"); // the day the 1900 system counts but never was
    } else if (!date1904 && d == 0) {
        date = QStringLiteral("1900/1/0");
    } else {
        const QDate day = date1904 ? QDate(1904, 1, 1).addDays(d)
            : d < 60               ? QDate(1899, 12, 31).addDays(d)
                                   : QDate(1899, 12, 30).addDays(d);
        // Month and day are written without leading zeros, such as 2026/1/5.
        date = QString::number(day.year()) + u'/' + QString::number(day.month()) + u'/'
            + QString::number(day.day());
    }
    return style.kind == NumberStyle::DateTime ? date + u' ' + time : date;
}

// Compares against the first sixteen entries of print::LinePalette by squared RGB distance. On a
// tie, the lower index wins because only a strictly smaller distance replaces the best.
int NearestLineColor(std::uint32_t rgb)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t p = print::LinePalette[std::size_t(i)];
        const long dr = long((rgb >> 16) & 255) - long((p >> 16) & 255);
        const long dg = long((rgb >> 8) & 255) - long((p >> 8) & 255);
        const long db = long(rgb & 255) - long(p & 255);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Names match exactly, with case. An empty or unknown name gives 0.
int LineStyleOfBorder(QStringView style)
{
    struct Entry {
        const char16_t* name;
        int line;
    };
    // Widths first (thin 1, medium 2, thick and double 3), then the pattern; a medium
    // pattern is drawn thin, as every patterned ruled line is.
    static constexpr Entry entries[] = {
        {u"thin", 1},
        {u"medium", 2},
        {u"thick", 3},
        {u"double", 3},
        {u"dashed", 4},
        {u"mediumDashed", 4},
        {u"dotted", 5},
        {u"hair", 5},
        {u"dashDot", 6},
        {u"mediumDashDot", 6},
        {u"slantDashDot", 6},
        {u"dashDotDot", 7},
        {u"mediumDashDotDot", 7},
    };
    for (const Entry& e : entries)
        if (style == e.name)
            return e.line;
    return 0;
}

// Out-of-range styles are clamped, so a negative style names "none" and anything above 7 names
// "dashDotDot". Where two names share a style, the reverse gives one, such as "thick" for 3 and
// "dotted" for 5.
const char* BorderOfLineStyle(int style)
{
    static const char* const names[] = {"none",   "thin",   "medium",  "thick",
                                        "dashed", "dotted", "dashDot", "dashDotDot"};
    return names[std::clamp(style, 0, 7)];
}

// Starts from the Office defaults and overwrites only the entries the scheme gives a non-empty
// value. The file lists dark before light, so slot[] moves dk1 to index 1 and lt1 to index 0.
std::array<std::uint32_t, 12> ParseThemeColors(const QByteArray& xml)
{
    std::array<std::uint32_t, 12> colors = OfficeTheme;
    // File order of the scheme, and where each goes in the styles' order.
    static constexpr const char16_t* scheme[] = {u"dk1",     u"lt1",     u"dk2",     u"lt2",
                                                 u"accent1", u"accent2", u"accent3", u"accent4",
                                                 u"accent5", u"accent6", u"hlink",   u"folHlink"};
    static constexpr int slot[] = {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    int current = -1;
    bool inScheme = false;
    XmlScanner scanner(QStringLiteral("xl/theme/theme1.xml"));
    scanner.parse(xml, [&](QXmlStreamReader& r) {
        const QStringView name = r.name();
        if (r.isStartElement()) {
            if (name == u"clrScheme") {
                inScheme = true;
            } else if (inScheme && current < 0) {
                for (int i = 0; i < 12; ++i)
                    if (name == scheme[i])
                        current = i;
            } else if (current >= 0 && (name == u"srgbClr" || name == u"sysClr")) {
                const QXmlStreamAttributes a = r.attributes();
                // A system colour carries its RGB in lastClr, so a sysClr with lastClr "000000"
                // under dk1 sets colors[1] to 0.
                const QStringView value = attr(a, name == u"srgbClr" ? "val" : "lastClr");
                if (!value.isEmpty())
                    colors[std::size_t(slot[current])] = hexColor(value);
            }
        } else if (r.isEndElement()) {
            if (name == u"clrScheme")
                return false; // the rest of the theme is not needed
            if (current >= 0 && name == scheme[current])
                current = -1;
        }
        return true;
    });
    return colors;
}

namespace {

// Collects the styles part's tokens into its members. result() is valid once the whole part has
// been fed.
class StylesParser {
public:
    explicit StylesParser(const std::array<std::uint32_t, 12>& theme)
        : m_theme(theme)
        , m_indexed(IndexedColors.begin(), IndexedColors.end())
    {
    }

    bool token(QXmlStreamReader& r)
    {
        const QStringView name = r.name();
        if (r.isStartElement())
            start(r, name);
        else if (r.isEndElement())
            end(name);
        // Always continues, so every token of the part is seen.
        return true;
    }

    // Builds one CellStyle per xf. A numFmt code with the xf's id takes precedence over the
    // built-in meaning of that id. A borderId outside the collected borders leaves all four edges
    // at 0.
    Styles result()
    {
        Styles styles;
        styles.cells.reserve(m_xfs.size());
        for (const Xf& xf : m_xfs) {
            CellStyle cell;
            const auto code = m_codes.find(xf.numFmt);
            cell.number = ClassifyNumberFormat(
                xf.numFmt, code != m_codes.end() ? QStringView(code->second) : QStringView());
            cell.align = xf.align;
            cell.quotePrefix = xf.quotePrefix;
            if (xf.border >= 0 && std::size_t(xf.border) < m_borders.size())
                cell.lines = m_borders[std::size_t(xf.border)];
            styles.cells.push_back(cell);
        }
        return styles;
    }

private:
    // One cellXfs entry as read: border -1 when it names none, align -1 when there is no
    // alignment.
    struct Xf {
        int numFmt = 0;
        int border = -1;
        int align = -1;
        bool quotePrefix = false;
    };

    // A missing or unparsable attribute gives the fallback.
    static int intOf(const QXmlStreamAttributes& a, const char* name, int fallback = 0)
    {
        bool ok = false;
        const int value = attr(a, name).toInt(&ok);
        return ok ? value : fallback;
    }

    // An rgb value wins, then a theme index, then an indexed entry, and the tint applies only to
    // the last two. A theme index outside 0..11 falls through to indexed. Nothing usable gives 0.
    std::uint32_t colorOf(const QXmlStreamAttributes& a) const
    {
        if (!attr(a, "rgb").isNull())
            return hexColor(attr(a, "rgb"));
        const double tint = attr(a, "tint").toDouble();
        if (!attr(a, "theme").isNull()) {
            const int t = intOf(a, "theme", -1);
            if (t >= 0 && t < 12)
                return tinted(m_theme[std::size_t(t)], tint);
        }
        if (!attr(a, "indexed").isNull()) {
            const int i = intOf(a, "indexed", -1);
            if (i >= 0 && std::size_t(i) < m_indexed.size())
                return tinted(m_indexed[std::size_t(i)], tint);
        }
        return 0; // automatic: the text colour
    }

    void start(QXmlStreamReader& r, QStringView name)
    {
        const QXmlStreamAttributes a = r.attributes();
        if (name == u"numFmt") {
            // A numFmt without an id is stored under -1. A repeated id keeps the last code.
            m_codes[intOf(a, "numFmtId", -1)] = attr(a, "formatCode").toString();
        } else if (name == u"indexedColors") {
            // The part's palette replaces the default one, and each rgbColor's position becomes
            // its index.
            m_indexed.clear();
        } else if (name == u"rgbColor" && m_inIndexed) {
            m_indexed.push_back(hexColor(attr(a, "rgb")));
        } else if (name == u"border" && m_section == Borders) {
            m_borders.push_back({});
        } else if (m_section == Borders && !m_borders.empty() && m_side < 0) {
            static constexpr const char16_t* sides[] = {u"left", u"right", u"top", u"bottom"};
            for (int i = 0; i < 4; ++i)
                if (name == sides[i] || (i == 0 && name == u"start") || (i == 1 && name == u"end"))
                    m_side = i;
            if (m_side >= 0) {
                m_sideStyle = LineStyleOfBorder(attr(a, "style"));
                // An edge with no color child keeps line colour 0.
                m_sideColor = 0;
            }
        } else if (m_section == Borders && m_side >= 0 && name == u"color") {
            m_sideColor = NearestLineColor(colorOf(a));
        } else if (name == u"xf" && m_section == CellXfs) {
            Xf xf;
            xf.numFmt = intOf(a, "numFmtId");
            xf.border = intOf(a, "borderId", -1);
            xf.quotePrefix = attr(a, "quotePrefix") == u"1" || attr(a, "quotePrefix") == u"true";
            m_xfs.push_back(xf);
        } else if (name == u"alignment" && m_section == CellXfs && !m_xfs.empty()) {
            const QStringView h = attr(a, "horizontal");
            // Fill and justify show left, and centerContinuous and distributed show centred.
            // General or a missing value stays -1.
            m_xfs.back().align = h == u"left" || h == u"fill" || h == u"justify"    ? 0
                : h == u"right"                                                     ? 1
                : h == u"center" || h == u"centerContinuous" || h == u"distributed" ? 2
                                                                                    : -1;
        }
        // The section is set after the dispatch above, so the container element itself is never
        // taken for one of its entries.
        if (name == u"borders")
            m_section = Borders;
        else if (name == u"cellXfs")
            m_section = CellXfs;
        else if (name == u"indexedColors")
            m_inIndexed = true;
    }

    void end(QStringView name)
    {
        if (name == u"borders" || name == u"cellXfs") {
            m_section = None;
        } else if (name == u"indexedColors") {
            m_inIndexed = false;
            // An empty indexedColors block falls back to the default palette.
            if (m_indexed.empty())
                m_indexed.assign(IndexedColors.begin(), IndexedColors.end());
        } else if (m_section == Borders && m_side >= 0) {
            static constexpr const char16_t* sides[] = {u"left", u"right", u"top", u"bottom"};
            if (name == sides[m_side] || (m_side == 0 && name == u"start")
                || (m_side == 1 && name == u"end")) {
                // Packs the edge as style * 16 + colour, so medium (2) in line colour 5 gives 37.
                // An edge with no style gives 0 whatever its colour.
                m_borders.back()[std::size_t(m_side)] =
                    m_sideStyle > 0 ? std::uint8_t(m_sideStyle * 16 + m_sideColor) : 0;
                m_side = -1;
            }
        }
    }

    enum Section { None, Borders, CellXfs };
    // Held by reference: the caller's theme array must outlive the parser, as it does within
    // ParseStyles.
    const std::array<std::uint32_t, 12>& m_theme;
    std::vector<std::uint32_t> m_indexed;
    std::map<int, QString> m_codes;
    // One entry per border element, with left, right, top and bottom packed line codes.
    std::vector<std::array<std::uint8_t, 4>> m_borders;
    std::vector<Xf> m_xfs;
    Section m_section = None;
    bool m_inIndexed = false;
    // The edge being read (0 left, 1 right, 2 top, 3 bottom), or -1 outside any edge.
    int m_side = -1;
    int m_sideStyle = 0;
    int m_sideColor = 0;
};

} // namespace

// The result is built only when the scan succeeds. Otherwise the scanner's problem is copied into
// problem and nullopt is returned.
std::optional<Styles> ParseStyles(const QByteArray& xml, const std::array<std::uint32_t, 12>& theme,
                                  QString& problem)
{
    StylesParser parser(theme);
    XmlScanner scanner(QStringLiteral("xl/styles.xml"));
    if (!scanner.parse(xml, [&parser](QXmlStreamReader& r) { return parser.token(r); })) {
        problem = scanner.problem();
        return std::nullopt;
    }
    return parser.result();
}

} // namespace files::xlsx
