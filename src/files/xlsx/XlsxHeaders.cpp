/*
 * Converts a sheet's header or footer codes into three boxes (left, centre, right), and writes
 * such boxes back as codes that fit a length limit. ParseHeaderFooter keeps a running font state
 * that the codes toggle or set; each box takes the state in effect where its text begins. In the
 * text, page, date, time and file placeholders stay as "&" codes and literal ampersands are
 * doubled. HeaderFooterCodes reverses this, replacing "&J" with the date and cell placeholders
 * with cell text, and drops fonts and then cuts text until the result fits.
 */
#include "files/xlsx/XlsxHeaders.h"

#include <algorithm>

namespace files::xlsx {

namespace {

// The largest length HeaderFooterCodes will produce; its limit argument is clamped to between 6
// and this.
constexpr int MaxCodes = 255;

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

/// The page layout's text for a literal: its ampersands doubled.
QString literal(QStringView text)
{
    QString out = text.toString();
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

} // namespace

// Section codes reset the font state, and a box's font is captured only once, so in "&LA&BB" the
// left box's text is "AB" and its bold stays false. Repeating a section code appends to that box's
// text.
std::array<HeaderBox, 3> ParseHeaderFooter(QStringView codes, const QString& sheetName)
{
    std::array<HeaderBox, 3> boxes;
    // Without a section code the text is centred.
    int section = 1;
    HeaderBox state; // the font as the codes set it
    bool started[3] = {false, false, false};
    // Every piece of text goes through here, so the font capture and the appending happen in one
    // place.
    const auto put = [&](const QString& text) {
        HeaderBox& box = boxes[std::size_t(section)];
        if (!started[section]) {
            // The font in effect where a section's text begins is the box's font.
            const QString kept = box.text;
            box = state;
            box.text = kept;
            started[section] = true;
        }
        box.text += text;
    };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar ch = codes[i];
        if (ch == u'\r' || ch == u'\n') {
            put(QStringLiteral(" "));
            continue;
        }
        // A lone "&" at the very end is kept as a literal and comes out as "&&".
        if (ch != u'&' || i + 1 >= codes.size()) {
            put(literal(codes.mid(i, 1)));
            continue;
        }
        const QChar code = codes[++i];
        switch (code.unicode()) {
        case u'L':
        case u'C':
        case u'R':
            section = code == u'L' ? 0 : code == u'C' ? 1 : 2;
            state = HeaderBox{};
            break;
        case u'P': put(QStringLiteral("&P")); break;
        case u'D': put(QStringLiteral("&D")); break;
        case u'T': put(QStringLiteral("&T")); break;
        case u'F': put(QStringLiteral("&F")); break;
        case u'A': put(literal(sheetName)); break;
        case u'&': put(QStringLiteral("&&")); break;
        case u'B': state.bold = !state.bold; break;
        case u'I': state.italic = !state.italic; break;
        case u'U':
        case u'E': state.underline = !state.underline; break;
        case u'"': {
            // A font code reads &"name,style". Without a closing quote it takes the rest of the
            // string. A name of "-" keeps the current font. The style sets bold and italic
            // outright rather than toggling them.
            const qsizetype end = codes.indexOf(u'"', i + 1);
            const QStringView fontCode = codes.mid(i + 1, end < 0 ? -1 : end - i - 1);
            const qsizetype comma = fontCode.indexOf(u',');
            const QString name = fontCode.left(comma).toString().trimmed();
            const QStringView style = comma < 0 ? QStringView() : fontCode.mid(comma + 1);
            if (name != u"-")
                state.fontName = name;
            state.bold = style.contains(u"Bold", Qt::CaseInsensitive) || style.contains(u"太字");
            state.italic =
                style.contains(u"Italic", Qt::CaseInsensitive) || style.contains(u"斜体");
            i = end < 0 ? codes.size() : end;
            break;
        }
        case u'K': {
            // &KRRGGBB, or a theme colour &KxxSnnn / &KxxTnnn, which has no value here.
            const QStringView hex = codes.mid(i + 1, 6);
            bool ok = hex.size() == 6;
            const std::uint32_t rgb = ok ? hex.toUInt(&ok, 16) : 0;
            if (ok)
                state.color = rgb;
            // Up to six characters are skipped even when they are not hex, so a theme colour's
            // digits are not read as text.
            i += std::min<qsizetype>(6, codes.size() - i - 1);
            break;
        }
        default:
            if (isDigit(code)) {
                int size = code.unicode() - u'0';
                // Digits stop being read once the size reaches 1000. For "&12345", the size
                // becomes 1234 and the "5" is left as text.
                while (i + 1 < codes.size() && isDigit(codes[i + 1]) && size < 1000)
                    size = size * 10 + (codes[++i].unicode() - u'0');
                state.fontSize = size;
            }
            // &N (pages), &Z (path), &G (picture), &S, &X, &Y, &O, &H: nothing here.
            break;
        }
    }
    return boxes;
}

namespace {

/// The workbook's codes for a box's text: the same placeholders, &J as the date, cell
/// placeholders as the cell's text now.
QString codesOfText(const QString& text, const std::function<QString(int, int)>& cellText)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'&') {
            out += ch;
            continue;
        }
        const QChar code = i + 1 < text.size() ? text[i + 1].toUpper() : QChar();
        if (code == u'&' || code == u'P' || code == u'D' || code == u'T' || code == u'F') {
            out += u'&' + code;
            ++i;
        } else if (code == u'J') {
            out += QStringLiteral("&D");
            ++i;
        } else if (code == u'C' && i + 2 < text.size() && text[i + 2].toUpper() >= u'A'
                   && text[i + 2].toUpper() <= u'Z') {
            const int col = text[i + 2].toUpper().unicode() - u'A' + 1;
            qsizetype j = i + 3;
            int row = 0;
            while (j < text.size() && j < i + 8 && isDigit(text[j]))
                row = row * 10 + (text[j++].unicode() - u'0');
            out += literal(cellText ? cellText(col, row) : QString());
            i = j - 1;
        } else {
            out += QStringLiteral("&&"); // an ampersand that stands for itself
        }
    }
    return out;
}

// Bold and italic are written only inside a font-name code, so a box with no font name loses them.
// The colour is written as six upper-case hex digits.
QString fontCodes(const HeaderBox& box)
{
    QString out;
    if (!box.fontName.isEmpty()) {
        QString style = box.bold && box.italic ? QStringLiteral("Bold Italic")
            : box.bold                         ? QStringLiteral("Bold")
            : box.italic                       ? QStringLiteral("Italic")
                                               : QStringLiteral("Regular");
        out += QStringLiteral("&\"") + box.fontName + u',' + style + u'"';
    }
    if (box.fontSize > 0)
        out += u'&' + QString::number(box.fontSize);
    if (box.underline)
        out += QStringLiteral("&U");
    if (box.color)
        out += QStringLiteral("&K")
            + QStringLiteral("%1").arg(*box.color, 6, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

QString HeaderFooterCodes(const std::array<HeaderBox, 3>& boxes,
                          const std::function<QString(int, int)>& cellText, int limit)
{
    static constexpr char16_t sections[] = u"LCR";
    // Boxes whose text is empty after cutting get no section code.
    const auto build = [&](bool fonts, int cut) {
        QString out;
        for (int i = 0; i < 3; ++i) {
            QString text = codesOfText(boxes[std::size_t(i)].text, cellText);
            if (cut >= 0 && text.size() > cut)
                text.truncate(cut);
            if (text.isEmpty())
                continue;
            out += u'&' + QChar(sections[i]);
            if (fonts) {
                QString f = fontCodes(boxes[std::size_t(i)]);
                // A size code followed by a digit of the text would read as a larger size.
                if (!f.isEmpty() && isDigit(text[0]) && f.back().isDigit())
                    f += QStringLiteral("&B&B");
                out += f;
            }
            out += text;
        }
        return out;
    };
    // Fonts are dropped first. Then each box's text is cut, starting at limit/3 - 3 and shrinking
    // by 4. With the limit at 255, cut starts at 82, so three boxes take at most 3 × (2 + 82) =
    // 252 characters.
    limit = std::clamp(limit, 6, MaxCodes);
    QString codes = build(true, -1);
    if (codes.size() > limit)
        codes = build(false, -1);
    for (int cut = limit / 3 - 3; codes.size() > limit && cut >= 0; cut -= 4)
        codes = build(false, cut);
    // This final truncate is a last resort for when no cut was enough.
    codes.truncate(limit);
    // A cut may end in half a code.
    while (codes.endsWith(u'&') && !codes.endsWith(u"&&"))
        codes.chop(1);
    return codes;
}

} // namespace files::xlsx
