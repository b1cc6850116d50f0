/*
 * Reads an .xlsx package into a WorkbookImage of one sheet. WorkbookReader runs its steps in a
 * fixed order: package relationships, workbook, workbook relationships, shared strings, styles,
 * then the worksheet. Each step needs what the earlier ones found, and the run stops at the first
 * failure, keeping its message. The worksheet and the strings go first through a quick scanner
 * and, where it gives up, through the SAX parser again from scratch. SheetParser turns each cell
 * into its stored text with a mark and collects formulas, merges, per-column styles and page
 * settings. finish then blanks merged cells, translates formulas and sets column formats and the
 * used range.
 */
#include "files/xlsx/XlsxReader.h"

#include "core/Cells.h"
#include "files/xlsx/XlsxFormulas.h"
#include "files/xlsx/XlsxSax.h"
#include "files/xlsx/XlsxStyles.h"
#include "files/xlsx/XlsxXml.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace files::xlsx {

namespace {

// These are the workbook format's own limits, used to reject addresses. The sheet's smaller limits
// are applied later.
constexpr int ExcelMaxCols = 16384;
constexpr int ExcelMaxRows = 1048576;
/// Decimals that a number in the General format is shown with at most.
constexpr int GeneralDecimals = 10;

/// Part names inside the zip: "xl/worksheets/sheet1.xml".
QString resolve(const QString& base, QStringView target)
{
    // A target with a leading slash is taken from the package root, and the slash is dropped.
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1).toString());
    // A relative target is joined to the base folder, and cleanPath folds "..": "xl/" with
    // "../docProps/app.xml" gives "docProps/app.xml".
    return QDir::cleanPath(base + target.toString());
}

/// The folder of a part, with its slash ("xl/").
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    // A part at the package root has an empty folder.
    return slash < 0 ? QString() : part.left(slash + 1);
}

/// The relationships part of a part: "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part)
{
    // For "xl/workbook.xml" the result is "xl/" + "_rels/" + "workbook.xml" + ".rels".
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size())
        + QStringLiteral(".rels");
}

struct CellAddress {
    int col = 0;
    int row = 0;
};

/// "AB12", "$A$1", "B", "12": the parts that are given, or nullopt when the text is none
/// of these or lies beyond the workbook's own limits.
std::optional<CellAddress> parseAddress(QStringView text)
{
    qsizetype i = 0;
    CellAddress a;
    // Each $ is optional and is skipped, so "$A$1", "A$1" and "A1" give the same address.
    if (i < text.size() && text[i] == u'$')
        ++i;
    int letters = 0;
    // Up to four letters are read, so that a fourth one makes the check below reject the text
    // instead of leaving letters unread.
    while (i < text.size() && letters <= 3) {
        const QChar ch = text[i].toUpper();
        if (ch < u'A' || ch > u'Z')
            break;
        // Letters count in base 26 with A as 1: "AB" gives 1*26 + 2 = 28.
        a.col = a.col * 26 + (ch.unicode() - u'A' + 1);
        ++letters;
        ++i;
    }
    if (i < text.size() && text[i] == u'$')
        ++i;
    int digits = 0;
    qint64 row = 0;
    // Up to eight digits are read, so that an eighth one fails the check below. row is 64-bit so
    // eight digits cannot overflow.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits <= 7) {
        row = row * 10 + (text[i].unicode() - u'0');
        ++digits;
        ++i;
    }
    a.row = int(row);
    // The whole text must be used, and at least one part must be given. A row of 0 is refused only
    // when digits were given, so "A" passes with row 0 and "12" with column 0. Callers check for
    // those zeros themselves.
    if (i != text.size() || letters > 3 || digits > 7 || (letters == 0 && digits == 0)
        || a.col > ExcelMaxCols || row > ExcelMaxRows || (digits > 0 && row < 1))
        return std::nullopt;
    return a;
}

/// parseAddress of an ASCII reference as a part's bytes give it; the common case (a cell
/// such as "AB12") without a copy.
std::optional<CellAddress> parseAddress(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* const letters = p;
    int col = 0;
    // Upper-case letters only, at most three. A fourth letter, lower case or a $ stops the loops
    // short of the end and falls back to the QStringView version below.
    while (p != end && p - letters < 3 && unsigned(*p) - 'A' < 26u)
        col = col * 26 + (*p++ - 'A' + 1);
    const char* const digits = p;
    int row = 0;
    while (p != end && p - digits < 7 && unsigned(*p) - '0' < 10u)
        row = row * 10 + (*p++ - '0');
    // Both parts must be present and in range here. Anything else, including real errors, goes to
    // the full parser, which gives the final answer.
    if (p == end && digits > letters && p > digits && col <= ExcelMaxCols && row >= 1
        && row <= ExcelMaxRows)
        return CellAddress{col, row};
    return parseAddress(QString::fromLatin1(text));
}

/// A text of a part as the sheet keeps it: _xHHHH_ escapes decoded, control characters
/// (line breaks among them) as blanks, since a cell holds one line.
QString cellString(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text[i];
        // An _xHHHH_ escape stands for one UTF-16 unit given by its four hex digits: "_x0041_"
        // becomes "A". Adding 6 plus the loop's step skips all seven characters.
        if (IsEscapeAt(text, i)) {
            ch = QChar(text.mid(i + 2, 4).toUShort(nullptr, 16));
            i += 6;
        }
        // Control characters, decoded ones included, become blanks, so "_x000D_" yields a space.
        out += ch.unicode() < 0x20 ? QChar(u' ') : ch;
    }
    return out;
}

/// Decimals a number in the General format shows.
int generalDecimals(double value)
{
    const double magnitude = std::abs(value);
    // Zero and numbers of 1e15 or more show no decimals.
    if (magnitude >= 1e15 || magnitude == 0)
        return 0;
    int d = 0;
    double scaled = magnitude;
    // The value is scaled by ten until it lies within a relative 1e-9 of a whole number, at most
    // ten times. 2.5 becomes 25 after one step, which gives 1.
    while (d < GeneralDecimals
           && std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10;
        ++d;
    }
    return d;
}

/// Cells per style index, counted in runs: the cells of a column mostly share one.
class StyleCounts {
public:
    void add(int style)
    {
        // A new style, or the first add after a clear, closes the current run. While m_run is 0,
        // m_style may be stale.
        if (style != m_style || m_run == 0) {
            flush();
            m_style = style;
        }
        ++m_run;
    }
    const std::unordered_map<int, int>& counts()
    {
        // The open run is counted before the map is handed out, which is why counts is not const.
        flush();
        return m_counts;
    }
    void clear()
    {
        m_counts.clear();
        m_run = 0;
    }

private:
    void flush()
    {
        if (m_run > 0)
            m_counts[m_style] += m_run;
        m_run = 0;
    }
    std::unordered_map<int, int> m_counts;
    int m_style = 0;
    int m_run = 0;
};

/// What a formula cell keeps until the sheet is read whole.
struct PendingFormula {
    int col = 0;
    int row = 0;
    // A shared formula's dependent cell points at its master here and has no text of its own.
    int master = -1; // index into the shared formulas' texts, or -1 for its own
    QString text;
};

// The anchor cell and text of a shared formula. Dependent cells shift this text by their offset
// from the anchor.
struct SharedFormula {
    int col = 0;
    int row = 0;
    QString text;
};

// Builds the image in m_im through its read steps. SheetParser, a friend, writes the per-column
// and formula state directly while parsing.
class WorkbookReader {
public:
    WorkbookReader(WorkbookParts& zip, const ReadLimits& limits,
                   const std::function<void(int)>& progress, core::TextBlocks* texts)
        : m_zip(zip)
        , m_limits(limits)
        , m_progress(progress)
        , m_texts(texts)
    {
    }

    bool run()
    {
        // The steps short-circuit, so a step runs only after all earlier ones succeeded. finish
        // returns nothing, and the comma expression makes it count as success.
        return readRoot() && readWorkbook() && readWorkbookRels() && readStrings() && readStyles()
            && readSheet() && (finish(), true);
    }

    WorkbookImage& image() { return m_im; }
    const QString& problem() const { return m_problem; }

private:
    bool fail(const QString& problem)
    {
        // Only the first message is kept. Failures reported while unwinding cannot replace it.
        if (m_problem.isEmpty())
            m_problem = problem;
        return false;
    }
    std::optional<QByteArray> part(const QString& name, std::int64_t max)
    {
        ZipProblem problem;
        std::optional<QByteArray> bytes = m_zip.read(name, max, problem);
        // A missing or oversized part records the zip's reason and returns nullopt to the caller.
        if (!bytes)
            fail(problem.detail);
        return bytes;
    }
    bool parse(const QString& name, const QByteArray& xml,
               const std::function<bool(QXmlStreamReader&)>& token)
    {
        XmlScanner scanner(name);
        if (!scanner.parse(xml, token))
            return fail(scanner.problem());
        return true;
    }
    /// Id -> (type, target) of a relationships part; empty when it is missing.
    bool readRels(const QString& name, std::map<QString, std::pair<QString, QString>>& rels)
    {
        // A missing relationships part is no error: the defaults, such as the workbook's usual
        // name, stay.
        if (!m_zip.contains(name))
            return true;
        const std::optional<QByteArray> xml = part(name, m_limits.maxPartBytes);
        return xml && parse(name, *xml, [&rels](QXmlStreamReader& r) {
                   if (r.isStartElement() && r.name() == u"Relationship") {
                       const QXmlStreamAttributes a = r.attributes();
                       const QStringView type = attr(a, "Type");
                       // Only the type's text after its last slash is kept, such as "worksheet" or
                       // "sharedStrings". Ids map to it and to the raw target.
                       rels[attr(a, "Id").toString()] = {
                           type.mid(type.lastIndexOf(u'/') + 1).toString(),
                           attr(a, "Target").toString()};
                   }
                   return true;
               });
    }

    bool readRoot();
    bool readWorkbook();
    bool readWorkbookRels();
    bool readStrings();
    bool readStringsQuickly(const QByteArray& xml);
    bool readStyles();
    bool readSheet();
    bool readSheetQuickly(PartInPieces& xml);
    void forgetSheet(const WorkbookImage& before);
    void finish();
    void finishFormulas();
    void finishMerges();
    void finishColumns();
    void readPrintArea();

    WorkbookParts& m_zip;
    ReadLimits m_limits;
    const std::function<void(int)>& m_progress;
    core::TextBlocks* m_texts;
    WorkbookImage m_im;
    QString m_problem;

    // This name is used unless the package relationships name another workbook part.
    QString m_workbookPart = QStringLiteral("xl/workbook.xml");
    QString m_sheetPart;
    QString m_stringsPart;
    QString m_stylesPart;
    QString m_themePart;
    bool m_date1904 = false;
    // m_activeTab is what the view says. m_activeIndex is that tab limited to the sheet count, and
    // later moved to the first worksheet when the active sheet is not one.
    int m_activeTab = 0;
    int m_activeIndex = 0;
    QString m_sheetId; // relationship id of the sheet read
    // Relationship ids of all sheets in workbook order, used to find a worksheet when the active
    // one is a chart.
    std::vector<QString> m_sheetIds;
    QString m_printAreaText;
    std::vector<QString> m_strings;
    Styles m_styles;

    friend class SheetParser;
    std::vector<PendingFormula> m_formulas;
    std::vector<SharedFormula> m_shared;
    std::unordered_map<int, int> m_sharedIndex; // si -> index into m_shared
    std::vector<std::pair<CellAddress, CellAddress>> m_merges;
    /// Per column: style index -> cells with a number, cells with a text.
    std::array<StyleCounts, core::MaxCols + 1> m_numberStyles;
    std::array<StyleCounts, core::MaxCols + 1> m_textStyles;
    std::array<int, core::MaxCols + 1> m_generalDecimals{};
    std::array<int, core::MaxCols + 1> m_dateWidths{}; // the longest date text of a column
    // Column widths as the worksheet gives them. 0 means not given, and the default width applies.
    std::array<double, core::MaxCols + 1> m_widths{};
    std::array<int, core::MaxCols + 1> m_columnStyle{};
    double m_defaultWidth = 0;
};

bool WorkbookReader::readRoot()
{
    std::map<QString, std::pair<QString, QString>> rels;
    if (!readRels(QStringLiteral("_rels/.rels"), rels))
        return false;
    // Only the officeDocument relation matters here. Its target is resolved from the package root.
    for (const auto& [id, rel] : rels)
        if (rel.first == u"officeDocument")
            m_workbookPart = resolve(QString(), rel.second);
    return true;
}

bool WorkbookReader::readWorkbook()
{
    const std::optional<QByteArray> xml = part(m_workbookPart, m_limits.maxPartBytes);
    if (!xml)
        return false;
    int index = 0;
    std::vector<std::pair<QString, QString>> sheets; // name, relationship id
    struct Name {
        QString text;
        int sheet = -1;
        bool printArea = false;
    } current;
    std::vector<Name> names;
    bool inName = false;
    const bool ok = parse(m_workbookPart, *xml, [&](QXmlStreamReader& r) {
        if (r.isStartElement()) {
            const QXmlStreamAttributes a = r.attributes();
            if (r.name() == u"workbookPr") {
                const QStringView d = attr(a, "date1904");
                m_date1904 = d == u"1" || d == u"true";
            } else if (r.name() == u"workbookView" && index++ == 0) {
                m_activeTab = std::max(0, attr(a, "activeTab").toInt());
            } else if (r.name() == u"sheet") {
                sheets.emplace_back(attr(a, "name").toString(), attr(a, "r:id").toString());
            } else if (r.name() == u"definedName") {
                // A defined name without localSheetId gets -1, so it can never match a sheet
                // below.
                current = Name{};
                current.printArea = attr(a, "name") == u"_xlnm.Print_Area";
                bool given = false;
                const int local = attr(a, "localSheetId").toInt(&given);
                current.sheet = given ? local : -1;
                inName = true;
            }
        } else if (r.isCharacters() && inName) {
            current.text += r.text();
        } else if (r.isEndElement() && r.name() == u"definedName") {
            names.push_back(current);
            inName = false;
        }
        return true;
    });
    if (!ok)
        return false;
    if (sheets.empty())
        return fail(QStringLiteral("ブックにシートがありません．"));
    m_im.sheetCount = int(sheets.size());
    // An active tab past the last sheet selects the last sheet.
    m_activeIndex = std::min(m_activeTab, int(sheets.size()) - 1);
    m_im.sheetName = sheets[std::size_t(m_activeIndex)].first;
    m_sheetId = sheets[std::size_t(m_activeIndex)].second;
    // When several print areas name the active sheet, the last one wins.
    for (const Name& n : names)
        if (n.printArea && n.sheet == m_activeIndex)
            m_printAreaText = n.text;
    m_sheetIds.clear();
    for (const auto& s : sheets)
        m_sheetIds.push_back(s.second);
    return true;
}

bool WorkbookReader::readWorkbookRels()
{
    std::map<QString, std::pair<QString, QString>> rels;
    if (!readRels(relsOf(m_workbookPart), rels))
        return false;
    // Targets in the workbook's relationships are relative to its folder, usually "xl/".
    const QString base = folderOf(m_workbookPart);
    for (const auto& [id, rel] : rels) {
        const QString target = resolve(base, rel.second);
        if (rel.first == u"sharedStrings")
            m_stringsPart = target;
        else if (rel.first == u"styles")
            m_stylesPart = target;
        else if (rel.first == u"theme")
            m_themePart = target;
    }
    // The active sheet, or the first worksheet when it is a chart sheet.
    const auto worksheet = [&](const QString& id) -> QString {
        const auto it = rels.find(id);
        return it != rels.end() && it->second.first == u"worksheet"
            ? resolve(base, it->second.second)
            : QString();
    };
    m_sheetPart = worksheet(m_sheetId);
    // When the active sheet is not a worksheet, the first worksheet in workbook order is read, and
    // the index follows it.
    for (std::size_t i = 0; m_sheetPart.isEmpty() && i < m_sheetIds.size(); ++i) {
        m_sheetPart = worksheet(m_sheetIds[i]);
        if (!m_sheetPart.isEmpty())
            m_activeIndex = int(i);
    }
    if (m_sheetPart.isEmpty())
        return fail(QStringLiteral("ブックにワークシートがありません．"));
    return true;
}

/// The shared strings: runs joined, reading aids (furigana) left out.
class StringsParser : public SaxHandler {
public:
    // Collects one string per si element, with runs joined. m_maxChars bounds the total characters
    // of all strings.
    StringsParser(std::vector<QString>& strings, std::int64_t maxChars)
        : m_strings(strings)
        , m_maxChars(maxChars)
    {
    }
    bool tooMany() const { return m_tooMany; }

    bool startElement(QByteArrayView name, const SaxAttributes&) override
    {
        if (name == "si") {
            m_inSi = true;
            m_current.clear();
        } else if (name == "rPh") {
            // rPh elements may nest, so a counter excludes their text, which holds reading aids.
            ++m_phonetic;
        } else if (name == "t") {
            ++m_inT;
        }
        return true;
    }
    bool endElement(QByteArrayView name) override
    {
        if (name == "si") {
            // Each string is cleaned by cellString. The total is checked after each string, and
            // returning false stops the parser, with tooMany telling why.
            m_strings.push_back(cellString(QString::fromUtf8(m_current)));
            m_chars += m_strings.back().size();
            m_inSi = false;
            if (m_chars > m_maxChars) {
                m_tooMany = true;
                return false;
            }
        } else if (name == "rPh") {
            --m_phonetic;
        } else if (name == "t") {
            --m_inT;
        }
        return true;
    }
    bool characters(QByteArrayView text) override
    {
        // Text counts only inside an si, inside a t and outside any rPh.
        if (m_inSi && m_inT > 0 && m_phonetic == 0)
            m_current.append(text);
        return true;
    }

private:
    std::vector<QString>& m_strings;
    std::int64_t m_maxChars;
    std::int64_t m_chars = 0;
    QByteArray m_current;
    bool m_inSi = false;
    int m_inT = 0;
    int m_phonetic = 0;
    bool m_tooMany = false;
};

/// Hands a part in memory to the parser in pieces, as the zip would.
bool feedPieces(SaxParser& parser, QByteArrayView bytes)
{
    // Pieces are 64 KiB long, and the first feed that fails stops the rest.
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 16)
        if (!parser.feed(bytes.sliced(at, std::min<qsizetype>(1 << 16, bytes.size() - at))))
            return false;
    return true;
}

bool WorkbookReader::readStrings()
{
    // Without a strings part there are no shared strings. A cell that refers to one then fails its
    // index check in storedValue.
    if (m_stringsPart.isEmpty() || !m_zip.contains(m_stringsPart))
        return true;
    // As the worksheet: the quick reader where it can, else libxml2 over the same bytes.
    if (const std::optional<QByteArray> xml =
            m_zip.whole(m_stringsPart, m_limits.maxStringsBytes)) {
        // The quick reader may have added strings before it gave up, so the table is emptied and
        // the SAX parser reads the same bytes from the start.
        if (readStringsQuickly(*xml))
            return true;
        m_strings.clear();
        StringsParser handler(m_strings, m_limits.maxStringChars);
        SaxParser parser(m_stringsPart, handler);
        const bool read = feedPieces(parser, *xml);
        // tooMany is checked first, because the handler's stop also makes the feed fail and the
        // parser's message would hide the reason.
        if (handler.tooMany())
            return fail(m_stringsPart + QStringLiteral(" の文字列が多すぎます．"));
        if (!read || !parser.finish())
            return fail(parser.problem());
        return true;
    }
    // The part did not come whole, so it is parsed as the zip unpacks it, piece by piece.
    StringsParser handler(m_strings, m_limits.maxStringChars);
    SaxParser parser(m_stringsPart, handler);
    ZipProblem problem;
    const bool read = m_zip.stream(
        m_stringsPart, m_limits.maxStringsBytes,
        [&parser](QByteArrayView piece) { return parser.feed(piece); }, problem);
    if (handler.tooMany())
        return fail(m_stringsPart + QStringLiteral(" の文字列が多すぎます．"));
    // The parser's message is preferred, and the zip's is used only when the parser has none.
    if (!read)
        return fail(parser.problem().isEmpty() ? problem.detail : parser.problem());
    if (!parser.finish())
        return fail(parser.problem());
    return true;
}

bool WorkbookReader::readStringsQuickly(const QByteArray& xml)
{
    // The table's start tag as workbooks write it ("<sst " or "<sst>"), up to its end.
    const qsizetype open = xml.indexOf("<sst");
    // The tag must be "<sst" followed by a blank or '>', so a longer element name starting with
    // sst is not taken.
    if (open < 0 || open + 4 >= xml.size() || (xml[open + 4] != ' ' && xml[open + 4] != '>'))
        return false;
    const qsizetype close = xml.indexOf('>', open);
    if (close < 0)
        return false;
    const qsizetype from = close + 1;
    StringsParser handler(m_strings, m_limits.maxStringChars);
    SaxParser parser(m_stringsPart, handler);
    // The prolog and start tag go through the SAX parser, so it is in the right state. justStarted
    // confirms it is just inside sst at that offset.
    if (!feedPieces(parser, QByteArrayView(xml).first(from)) || !parser.justStarted("sst", from))
        return false;
    // ScanContent reads only the listed elements. The offset it returns is where the SAX parser
    // takes over, and nullopt makes the whole quick read give up.
    const std::optional<qsizetype> end =
        ScanContent(xml, from, "sst",
                    {"si",      "t",      "r",         "rPr",     "rPh",    "phoneticPr", "b",
                     "i",       "u",      "strike",    "sz",      "color",  "rFont",      "family",
                     "charset", "scheme", "vertAlign", "outline", "shadow", "condense",   "extend"},
                    {}, handler);
    // The rest must parse and close properly. A read over the character limit is refused here, so
    // the full parse reports it with its own message.
    return end && feedPieces(parser, QByteArrayView(xml).sliced(*end)) && parser.finish()
        && !handler.tooMany();
}

bool WorkbookReader::readStyles()
{
    // The theme colours parsed from no bytes serve as the defaults when the workbook has no theme
    // part.
    std::array<std::uint32_t, 12> theme = ParseThemeColors(QByteArray());
    if (!m_themePart.isEmpty() && m_zip.contains(m_themePart)) {
        const std::optional<QByteArray> xml = part(m_themePart, m_limits.maxPartBytes);
        if (!xml)
            return false;
        theme = ParseThemeColors(*xml);
    }
    // Without a styles part, m_styles keeps its default content.
    if (m_stylesPart.isEmpty() || !m_zip.contains(m_stylesPart))
        return true;
    const std::optional<QByteArray> xml = part(m_stylesPart, m_limits.maxPartBytes);
    if (!xml)
        return false;
    QString problem;
    std::optional<Styles> styles = ParseStyles(*xml, theme, problem);
    if (!styles)
        return fail(problem);
    m_styles = std::move(*styles);
    return true;
}

/// Whether an element's name is the literal; inline, since it runs for every element.
template <std::size_t N> bool is(QByteArrayView name, const char (&literal)[N])
{
    // N - 1 leaves out the literal's terminator. The size test comes first, so memcmp runs only on
    // equal lengths.
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

/// A cell's type attribute; any other value reads as a number.
enum class CellType { Number, Shared, Inline, Formula, Boolean, Error, Date };
enum class FormulaType { Normal, Shared, Other };

CellType cellType(QByteArrayView t)
{
    // The one-letter types are s, b, e and d. Any other single letter, such as "n", reads as a
    // number.
    if (t.size() == 1) {
        switch (t[0]) {
        case 's': return CellType::Shared;
        case 'b': return CellType::Boolean;
        case 'e': return CellType::Error;
        case 'd': return CellType::Date;
        default: return CellType::Number;
        }
    }
    // "str" marks a formula whose result is a text, kept in its v element.
    return t == "inlineStr" ? CellType::Inline : t == "str" ? CellType::Formula : CellType::Number;
}

/// The worksheet part, element by element.
class SheetParser : public CellsHandler {
public:
    // m_im refers to the reader's image, so the parser writes the results into the reader.
    explicit SheetParser(WorkbookReader& reader)
        : m_reader(reader)
        , m_im(reader.m_im)
    {
    }
    const QString& problem() const { return m_problem; }

    bool startElement(QByteArrayView name, const SaxAttributes& a) override
    {
        // Inside a cell only v, f, rPh and t matter. m_buffer names the string that characters
        // append to, and null means text is ignored.
        if (m_inCell) {
            if (is(name, "v")) {
                m_value.clear(); // keeps its memory for the next cell
                m_buffer = &m_value;
            } else if (is(name, "f")) {
                m_hasFormula = true;
                m_formula.clear();
                const QByteArrayView type = a.value("t").value_or(QByteArrayView());
                // A missing or "normal" type is a normal formula, and "shared" a shared one. Any
                // other type, such as array, becomes Other and keeps its result.
                m_formulaType = type.isEmpty() || type == "normal" ? FormulaType::Normal
                    : type == "shared"                             ? FormulaType::Shared
                                                                   : FormulaType::Other;
                const auto si = a.value("si");
                // A missing or unreadable si gives -1, which addFormula treats as no shared group.
                m_si = si ? SaxInt(*si, -1) : -1;
                m_buffer = &m_formula;
            } else if (is(name, "rPh")) {
                ++m_phonetic;
            } else if (is(name, "t") && m_phonetic == 0) {
                m_buffer = &m_inline;
            }
            return true;
        }
        if (is(name, "c"))
            return startCell(a.value("r"), a.value("s"), a.value("t"));
        if (is(name, "row"))
            return startRow(a);
        const auto text = [&a](const char* attribute) {
            return a.value(attribute).value_or(QByteArrayView());
        };
        const auto number = [&text](const char* attribute, bool* ok = nullptr) {
            return text(attribute).toByteArray().toDouble(ok);
        };
        // Only the first sheetView is used. Grid lines show unless the attribute is "0" or
        // "false".
        if (is(name, "sheetView") && !m_viewSeen) {
            m_viewSeen = true;
            m_inView = true;
            m_im.screenGrid = text("showGridLines") != "0" && text("showGridLines") != "false";
        } else if (is(name, "pane") && m_inView) {
            const QByteArrayView state = text("state");
            // Clamped before it becomes an integer: any number may stand there.
            const int rows = int(std::clamp(number("ySplit"), -1.0, double(core::MaxRows) + 1));
            // Only a frozen pane gives the heading row: ySplit 3 makes row 3 the heading row.
            // Split panes are ignored.
            if ((state == "frozen" || state == "frozenSplit") && rows >= 1 && rows <= core::MaxRows)
                m_im.headingRow = rows;
        } else if (is(name, "selection") && m_inView) {
            // The active cell, such as "C5", becomes column 3, row 5, capped to the sheet.
            // Whole-row or whole-column addresses with a 0 part are ignored.
            if (const auto cell = parseAddress(QString::fromUtf8(text("activeCell")));
                cell && cell->col >= 1 && cell->row >= 1) {
                m_im.cursorCol = std::min(cell->col, core::MaxCols);
                m_im.cursorRow = std::min(cell->row, core::MaxRows);
            }
        } else if (is(name, "sheetFormatPr")) {
            bool ok = false;
            // A defaultColWidth is used as given. Otherwise the padding is added to baseColWidth:
            // 8 gives about 8 + 0.714 + 0.43 = 9.14.
            const double width = number("defaultColWidth", &ok);
            if (ok && width > 0)
                m_reader.m_defaultWidth = width;
            else if (const double base = number("baseColWidth", &ok); ok && base > 0)
                m_reader.m_defaultWidth = base + 5.0 / 7.0 + 0.43;
        } else if (is(name, "col")) {
            // The range is cut to 1..MaxCols, and a reversed or empty range sets nothing. The
            // width is at least 0.01, so a given width of 0 is still told apart from no width.
            const int first = std::max(1, SaxInt(text("min")));
            const int last = std::min(core::MaxCols, SaxInt(text("max")));
            bool ok = false;
            const double width = number("width", &ok);
            const int style = SaxInt(text("style"));
            for (int c = first; c <= last; ++c) {
                if (ok && std::isfinite(width))
                    m_reader.m_widths[std::size_t(c)] = std::max(width, 0.01);
                m_reader.m_columnStyle[std::size_t(c)] = style;
            }
        } else if (is(name, "mergeCell")) {
            // A ref without a colon is a single cell, so from and to are equal. Whole-row and
            // whole-column merges, whose parts have a 0, are dropped.
            const QString ref = QString::fromUtf8(text("ref"));
            const qsizetype colon = ref.indexOf(u':');
            const auto from = parseAddress(QStringView(ref).left(colon));
            const auto to = colon < 0 ? from : parseAddress(QStringView(ref).mid(colon + 1));
            if (from && to && from->col > 0 && from->row > 0 && to->col > 0 && to->row > 0)
                m_reader.m_merges.emplace_back(*from, *to);
        } else if (is(name, "printOptions")) {
            m_im.printGrid = text("gridLines") == "1" || text("gridLines") == "true";
        } else if (is(name, "pageMargins")) {
            // Inches are converted to whole millimetres, clamped to 0..1000: 0.75 gives 19. A
            // missing or unreadable side reads as 0.
            const auto mm = [&number](const char* side) {
                const double inches = number(side);
                return std::isfinite(inches)
                    ? int(std::clamp(std::lround(inches * 25.4), 0L, 1000L))
                    : 0;
            };
            m_im.marginsMm = std::array<int, 4>{mm("top"), mm("bottom"), mm("left"), mm("right")};
        } else if (is(name, "pageSetup")) {
            const QByteArrayView use = text("useFirstPageNumber");
            const auto first = a.value("firstPageNumber");
            // The first page number is used only when useFirstPageNumber is set, and it is clamped
            // to 0..10000.
            if (first && (use == "1" || use == "true"))
                m_im.firstPage = std::clamp(SaxInt(*first), 0, 10000);
        } else if (is(name, "oddHeader") || is(name, "oddFooter")) {
            // The codes of oddHeader and oddFooter are collected as raw text. Other header
            // elements are not read.
            m_headerFooter.clear();
            m_buffer = &m_headerFooter;
        } else if (is(name, "rowBreaks")) {
            m_inRowBreaks = true;
        } else if (is(name, "brk") && m_inRowBreaks) {
            // id plus one gives the page's first row, so id 10 becomes row 11. Row 1 and rows past
            // the sheet give no break.
            const int row = SaxInt(text("id"), -1) + 1;
            if (row >= 2 && row <= core::MaxRows)
                m_im.pageBreaks.push_back(row);
        }
        return true;
    }

    bool endElement(QByteArrayView name) override
    {
        if (m_inCell) {
            // The end of c closes the cell. Its value was gathered in m_value, and endCell stores
            // it.
            if (is(name, "c")) {
                m_inCell = false;
                m_buffer = nullptr;
                return endCell();
            }
            if (is(name, "rPh"))
                --m_phonetic;
            if (is(name, "v") || is(name, "f") || is(name, "t"))
                m_buffer = nullptr;
            return true;
        }
        if (is(name, "sheetView")) {
            m_inView = false;
        } else if (is(name, "rowBreaks")) {
            m_inRowBreaks = false;
        } else if (is(name, "oddHeader") || is(name, "oddFooter")) {
            // The sheet's name stands in for &A. Header sections fill boxes 0..2 and footer
            // sections boxes 3..5.
            const std::array<HeaderBox, 3> boxes = ParseHeaderFooter(
                QString::fromUtf8(QByteArrayView(m_headerFooter)), m_im.sheetName);
            const std::size_t first = is(name, "oddHeader") ? 0 : 3;
            for (std::size_t i = 0; i < 3; ++i)
                m_im.headers[first + i] = boxes[i];
            m_buffer = nullptr;
        }
        return true;
    }

    bool characters(QByteArrayView text) override
    {
        // The SAX parser may deliver one text in several pieces, so they are appended.
        if (m_buffer)
            m_buffer->append(text.data(), std::size_t(text.size()));
        return true;
    }

    // The quick scanner hands each cell complete, so the start and end run back to back and
    // m_inCell is reset here.
    bool cell(const PlainCell& cell) override
    {
        if (!startCell(cell.r, cell.s, cell.t))
            return false;
        m_inCell = false;
        return endCell(cell.v);
    }

private:
    bool bad(const QString& what)
    {
        // The first problem is kept with the part's name. Returning false stops the parser.
        if (m_problem.isEmpty())
            m_problem = m_reader.m_sheetPart + QStringLiteral(" に不正な") + what
                + QStringLiteral("があります．");
        return false;
    }

    bool startRow(const SaxAttributes& a)
    {
        // An explicit row number must lie within the workbook's rows. A row without one follows
        // the previous row.
        if (const auto number = a.value("r")) {
            m_row = SaxInt(*number, 0);
            if (m_row < 1 || m_row > ExcelMaxRows)
                return bad(QStringLiteral("行番号"));
        } else {
            ++m_row;
        }
        // Columns restart, so a cell without a reference is the row's first.
        m_col = 0;
        // Progress is reported every hundred rows, and only while the rows still fit the sheet.
        if (m_row % 100 == 0 && m_reader.m_progress && m_row <= core::MaxRows)
            m_reader.m_progress(m_row);
        return true;
    }

    bool startCell(std::optional<QByteArrayView> ref, std::optional<QByteArrayView> style,
                   std::optional<QByteArrayView> type)
    {
        // The usual next cell of the row is recognised without parsing. Any other reference is
        // parsed, and its row also replaces m_row.
        if (ref && isNextCell(*ref)) {
            ++m_col;
        } else if (ref) {
            const auto address = parseAddress(*ref);
            if (!address || address->col < 1 || address->row < 1)
                return bad(QStringLiteral("セル番地 \"") + QString::fromUtf8(*ref) + u'"');
            m_col = address->col;
            m_row = address->row;
        } else {
            ++m_col;
        }
        // A cell that comes before any row, without a row in its reference, is refused.
        if (m_col > ExcelMaxCols || m_row < 1)
            return bad(QStringLiteral("セル番地"));
        // A missing style means style 0. The per-cell state is reset, because the previous cell's
        // values may still be there.
        m_style = SaxInt(style.value_or(QByteArrayView()));
        m_type = cellType(type.value_or(QByteArrayView()));
        m_inCell = true;
        m_hasFormula = false;
        m_value.clear();
        m_inline.clear();
        m_phonetic = 0;
        return true;
    }

    /// Whether a cell's reference names the cell after the last one of the row, as nearly
    /// every one does: compared with that cell's name instead of parsed.
    bool isNextCell(QByteArrayView ref)
    {
        const int c = m_col + 1;
        // Only one-letter columns can match, since 'A' + c - 1 is no letter past Z. Any such
        // reference goes to parseAddress.
        if (c > core::MaxCols || m_row < 1 || m_row > ExcelMaxRows || ref.size() < 2
            || ref[0] != char('A' + c - 1))
            return false;
        // The row's decimal text is made once per row and compared for every cell: after B7, "C7"
        // matches with c = 3.
        if (m_rowNamed != m_row) {
            m_rowDigits =
                int(std::to_chars(m_rowName, m_rowName + sizeof m_rowName, m_row).ptr - m_rowName);
            m_rowNamed = m_row;
        }
        if (ref.size() != 1 + m_rowDigits)
            return false;
        for (int i = 0; i < m_rowDigits; ++i)
            if (ref[1 + i] != m_rowName[i])
                return false;
        return true;
    }

    /// The stored form of a text cell.
    static QString textCell(const QString& text, bool quoted)
    {
        // An empty text stays empty, so the cell stays empty.
        if (text.isEmpty())
            return text;
        // A text that reads as a number stays a text through the apostrophe.
        return withMark(quoted || core::IsNumericText(text) ? u'\'' : core::TextMark, text);
    }
    static QString withMark(char16_t mark, QStringView text)
    {
        // The mark and the text are placed in one allocation.
        QString out(text.size() + 1, Qt::Uninitialized);
        QChar* p = out.data();
        *p = QChar(mark);
        std::copy(text.begin(), text.end(), p + 1);
        return out;
    }
    /// textCell of UTF-8 text, decoded once into its final place where it needs no escape
    /// undone and no control character replaced.
    QString textFromUtf8(QByteArrayView utf8, bool quoted)
    {
        if (utf8.isEmpty())
            return QString();
        // An underscore may start an escape and a control byte must become a blank, so such texts
        // take the full path through cellString.
        const bool plain = std::none_of(utf8.begin(), utf8.end(), [](char ch) {
            return ch == '_' || (static_cast<unsigned char>(ch) < 0x20);
        });
        if (!plain)
            return textCell(cellString(QString::fromUtf8(utf8)), quoted);
        QString out(utf8.size() + 1, Qt::Uninitialized);
        QChar* begin = out.data();
        // The decoder writes just after the slot for the mark. The string is cut to the decoded
        // length, which is never more than the byte count.
        QChar* end = m_utf8.appendToBuffer(begin + 1, utf8);
        out.truncate(end - begin);
        const bool numeric = quoted || core::IsNumericText(QStringView(out).mid(1));
        // The mark is chosen after decoding, since the numeric test needs the text itself.
        out[0] = QChar(numeric ? u'\'' : core::TextMark);
        return out;
    }
    /// A shared string's stored form, made once: the cells share it.
    const QString& sharedText(std::size_t index)
    {
        // The cache grows to the string table's size. A null entry has not been made yet.
        if (m_marked.size() < m_reader.m_strings.size())
            m_marked.resize(m_reader.m_strings.size());
        QString& marked = m_marked[index];
        if (marked.isNull())
            marked = textCell(m_reader.m_strings[index], false);
        return marked;
    }
    /// Whether the value's text is already the shortest form to_chars gives its double: a
    /// plain decimal of at most 15 significant digits (each such decimal has a double of
    /// its own, so no fewer digits read back as it), without leading zeros or trailing ones
    /// after the point, and no longer than in scientific notation (0.0001 is 1E-04 there).
    static bool shortestAsTyped(QByteArrayView v)
    {
        // 0 is its own shortest form. "-0" is refused below, because to_chars writes a sign there.
        if (v == "0")
            return true;
        qsizetype i = !v.isEmpty() && v[0] == '-' ? 1 : 0;
        const qsizetype start = i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
        const qsizetype whole = i - start;
        qsizetype fraction = 0;
        if (i < v.size() && v[i] == '.') {
            ++i;
            const qsizetype from = i;
            while (i < v.size() && v[i] >= '0' && v[i] <= '9')
                ++i;
            fraction = i - from;
            // A point with no digits after it, or a trailing zero, is not the shortest form, as in
            // "1.50".
            if (fraction == 0 || v.back() == '0')
                return false;
        }
        // Text after the number, no whole part, or a leading zero as in "007" disqualifies it.
        if (i != v.size() || whole == 0 || (whole > 1 && v[start] == '0'))
            return false;
        qsizetype digits = 0;   // significant ones
        qsizetype exponent = 0; // of the first of them
        if (v[start] != '0') {
            digits = whole + fraction;
            if (fraction == 0)
                while (v[start + digits - 1] == '0')
                    --digits;
            exponent = whole - 1;
        } else { // 0.000ddd; "-0" is no such
            if (fraction == 0)
                return false;
            // In "0.000ddd" the zeros after the point lead, so "0.0001" has one digit and exponent
            // 4.
            qsizetype zeros = 0;
            while (v[start + 2 + zeros] == '0')
                ++zeros;
            digits = fraction - zeros;
            exponent = zeros + 1;
        }
        if (digits < 1 || digits > 15)
            return false;
        // The scientific form's length is the digits, a point when there are more than one, the E
        // with its sign, and two or three exponent digits. "0.0001" is 6 characters against 5, so
        // it is refused, while "12.5" (4 against 8) passes.
        const qsizetype scientific = digits + (digits > 1 ? 1 : 0) + 2 + (exponent >= 100 ? 3 : 2);
        return v.size() - start <= scientific;
    }

    /// The double of a decimal that shortestAsTyped takes, as from_chars reads it, when it
    /// has at most 15 digits: they make a whole number that a double holds exactly, divided
    /// by a power of ten that a double holds exactly too, rounded once.
    static bool shortDecimal(QByteArrayView v, double& value)
    {
        static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* p = v.data();
        const char* const end = p + v.size();
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        std::uint64_t whole = 0;
        int digits = 0;
        // fraction stays -1 until the point, then counts the digits after it: "12.5" gives whole
        // 125 and fraction 1, so 125 / 10 = 12.5.
        int fraction = -1;
        for (; p != end; ++p) {
            if (*p == '.') {
                fraction = 0;
                continue;
            }
            whole = whole * 10 + std::uint64_t(*p - '0');
            ++digits;
            fraction += fraction >= 0 ? 1 : 0;
        }
        // Past 15 digits the whole number or the division may not be exact, so the caller falls
        // back to from_chars.
        if (digits > 15)
            return false;
        // Both operands are exact doubles, so the one division rounds once, as the correctly
        // rounded parse does.
        const double magnitude = double(whole) / Powers[std::max(fraction, 0)];
        value = negative ? -magnitude : magnitude;
        return true;
    }

    /// The digits after the point of a plain decimal.
    static int decimalsOf(QByteArrayView v)
    {
        const qsizetype point = v.indexOf('.');
        // "3.25" gives 2, and a text without a point gives 0.
        return point < 0 ? 0 : int(v.size() - point - 1);
    }

    /// A stored text of n characters that `fill` writes: in the reader's blocks when it has
    /// them, else a string of its own.
    template <typename Fill> QString storedText(qsizetype n, const Fill& fill)
    {
        // With the reader's blocks the text is written straight into their space. Otherwise it
        // gets a string of its own.
        if (core::TextBlocks* blocks = m_reader.m_texts) {
            fill(blocks->reserve(n));
            return blocks->commit(n);
        }
        QString out(n, Qt::Uninitialized);
        fill(out.data());
        return out;
    }

    /// The stored form of a number whose text is its shortest form.
    QString typedCell(QByteArrayView v)
    {
        // The typed digits are kept as they stand after the number mark, widened from Latin-1.
        return storedText(v.size() + 1, [v](QChar* p) {
            p[0] = QChar(core::NumberMark);
            for (qsizetype i = 0; i < v.size(); ++i)
                p[i + 1] = QLatin1Char(v[i]);
        });
    }

    /// A number's stored form: the mark and the shortest text that reads back as it.
    QString numberCell(double value)
    {
        char buffer[32];
        // to_chars without a precision writes the shortest text that reads back to the same
        // double. Its exponent is written as E, so 1e-05 becomes "1E-05".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        const qsizetype n = result.ptr - buffer;
        return storedText(n + 1, [&buffer, n](QChar* p) {
            p[0] = QChar(core::NumberMark);
            for (qsizetype i = 0; i < n; ++i)
                p[i + 1] = QLatin1Char(buffer[i] == 'e' ? 'E' : buffer[i]);
        });
    }

    /// The stored form of the cell's value; `number` tells whether it is a number.
    bool storedValue(const CellStyle& style, int c, QByteArrayView text, QString& stored,
                     bool& number)
    {
        QByteArrayView v = text;
        // trimmed() runs only when an end byte is blank or a control byte, which spares the usual
        // cell a copy.
        if (!v.isEmpty()
            && (static_cast<unsigned char>(v.front()) <= ' '
                || static_cast<unsigned char>(v.back()) <= ' '))
            v = v.trimmed();
        if (m_type == CellType::Shared) {
            // A string index that is unreadable or past the table fails the read with a message
            // about it.
            const int index = SaxInt(v, -1);
            if (index < 0 || std::size_t(index) >= m_reader.m_strings.size())
                return bad(QStringLiteral("共有文字列の番号"));
            // A quote-prefixed style marks the text with an apostrophe whatever it holds.
            // Otherwise the shared, cached form is used.
            stored = style.quotePrefix ? textCell(m_reader.m_strings[std::size_t(index)], true)
                                       : sharedText(std::size_t(index));
        } else if (m_type == CellType::Inline) {
            stored = textFromUtf8(m_inline, style.quotePrefix);
        } else if (m_type == CellType::Formula) {
            // For a str cell the formula's text result is in the value itself, not in an inline
            // element.
            stored = textFromUtf8(text, style.quotePrefix);
        } else if (m_type == CellType::Boolean) {
            // "1" and "true" read as TRUE and any other value as FALSE. An empty value leaves the
            // cell empty.
            if (!v.isEmpty())
                stored = QChar(core::TextMark)
                    + (v == "1" || v == "true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        } else if (m_type == CellType::Error) {
            // Error values are stored as plain text.
            if (!v.isEmpty())
                stored = textCell(cellString(QString::fromUtf8(v)), false);
        } else if (m_type == CellType::Date) {
            // An ISO date becomes an apostrophe text of year/month/day without leading zeros. An
            // unreadable date leaves the cell empty.
            const QDateTime when = QDateTime::fromString(QString::fromLatin1(v), Qt::ISODate);
            if (when.isValid())
                stored = u'\'' + QString::number(when.date().year()) + u'/'
                    + QString::number(when.date().month()) + u'/'
                    + QString::number(when.date().day());
        } else if (!v.isEmpty()) {
            double value = 0;
            // The quick decimal path applies only to values already in their shortest form.
            // Everything else goes through from_chars, which must use every byte and give a finite
            // number.
            const bool typed = shortestAsTyped(v);
            bool read = typed && shortDecimal(v, value);
            if (!read) {
                const auto result = std::from_chars(v.data(), v.data() + v.size(), value);
                read = result.ec == std::errc() && result.ptr == v.data() + v.size()
                    && std::isfinite(value);
            }
            if (read) {
                const NumberStyle& format = style.number;
                std::optional<QString> date;
                // Date and time formats turn the serial number into text. When SerialDateText
                // gives nullopt, the value stays a number.
                if (format.kind == NumberStyle::Date || format.kind == NumberStyle::Time
                    || format.kind == NumberStyle::DateTime)
                    date = SerialDateText(value, format, m_reader.m_date1904);
                if (date) {
                    // As text, so that the date never shows as its serial number.
                    stored = u'\'' + *date;
                    // The longest date text of each column is kept, so finishColumns can widen the
                    // column to show it whole.
                    int& widest = m_reader.m_dateWidths[std::size_t(c)];
                    widest = std::max(widest, int(date->size()));
                } else {
                    stored = typed ? typedCell(v) : numberCell(value);
                    number = true;
                    // A decimal as typed shows no more decimals than it has: most cells
                    // of a column add none.
                    int& decimals = m_reader.m_generalDecimals[std::size_t(c)];
                    // Only General and Other formats count here. A typed decimal raises the
                    // column's decimals only when it has more than the column already has: "2.5"
                    // in a column at 0 gives 1.
                    if ((format.kind == NumberStyle::General || format.kind == NumberStyle::Other)
                        && (!typed || std::min(decimalsOf(v), GeneralDecimals) > decimals))
                        decimals = std::max(decimals, generalDecimals(value));
                }
            } else {
                // A value that does not read as a number is kept as text.
                stored = textCell(cellString(QString::fromUtf8(v)), false);
            }
        }
        return true;
    }

    bool endCell() { return endCell(QByteArrayView(m_value)); }
    /// `value`: the text of the cell's value.
    bool endCell(QByteArrayView value)
    {
        const int c = m_col;
        const int r = m_row;
        // Cells beyond the sheet are only counted, and only when they hold a value, an inline text
        // or a formula. Cells past the last column count as right even when their row is also too
        // far down.
        if (c > core::MaxCols || r > core::MaxRows) {
            if (!value.isEmpty() || !m_inline.empty() || m_hasFormula) {
                if (c > core::MaxCols) {
                    ++m_im.cellsRight;
                    m_im.farthestCol = std::max(m_im.farthestCol, c);
                } else {
                    ++m_im.cellsBelow;
                    m_im.farthestRow = std::max(m_im.farthestRow, r);
                }
            }
            return true;
        }
        const CellStyle& style = m_reader.m_styles.at(m_style);
        // All four sides are tested at once, so a cell without lines skips the loop.
        const bool lined = (style.lines[0] | style.lines[1] | style.lines[2] | style.lines[3]) != 0;
        for (std::size_t p = 0; p < 4 && lined; ++p) {
            if (style.lines[p] == 0)
                continue;
            // Each side keeps one vector per column, which grows to the cell's row. Entries in
            // between stay 0.
            std::vector<std::uint8_t>& column = m_im.lines[p][std::size_t(c)];
            if (column.size() <= std::size_t(r))
                column.resize(std::size_t(r) + 1);
            column[std::size_t(r)] = style.lines[p];
        }
        QString stored;
        bool number = false;
        if (!storedValue(style, c, value, stored, number))
            return false;
        // The formula is recorded alongside the value. finishFormulas replaces the value later
        // only when the formula translates.
        if (m_hasFormula)
            addFormula(c, r);
        // A formula counts as a number: the program's formulas give numbers.
        if (number || (m_hasFormula && stored.isEmpty()))
            m_reader.m_numberStyles[std::size_t(c)].add(m_style);
        else if (!stored.isEmpty())
            m_reader.m_textStyles[std::size_t(c)].add(m_style);
        if (!stored.isEmpty()) {
            // Row after row, a column grows by one cell: appended without a resize.
            std::vector<QString>& column = m_im.cells[std::size_t(c)];
            // Index 0 is unused, so a column whose size equals the row can simply append. Only
            // gaps need a resize.
            if (column.size() == std::size_t(r)) {
                column.push_back(std::move(stored));
            } else {
                if (column.size() < std::size_t(r))
                    column.resize(std::size_t(r) + 1);
                column[std::size_t(r)] = std::move(stored);
            }
        }
        return true;
    }

    void addFormula(int c, int r)
    {
        PendingFormula f;
        f.col = c;
        f.row = r;
        const QString text = QString::fromUtf8(QByteArrayView(m_formula));
        // A shared formula with text becomes the master of its si, and a later one with text
        // replaces it. A cell without text follows the current master. An unknown si leaves the
        // text empty, so the result is kept.
        if (m_formulaType == FormulaType::Shared && m_si >= 0) {
            const auto known = m_reader.m_sharedIndex.find(m_si);
            if (!text.trimmed().isEmpty()) {
                m_reader.m_sharedIndex[m_si] = int(m_reader.m_shared.size());
                m_reader.m_shared.push_back(SharedFormula{c, r, text});
                f.text = text;
            } else if (known != m_reader.m_sharedIndex.end()) {
                f.master = known->second;
            }
        } else if (m_formulaType == FormulaType::Normal) {
            // Other types get no text, so finishFormulas counts them among the formulas kept as
            // values.
            f.text = text;
        }
        // Array formulas and data tables keep their results.
        m_reader.m_formulas.push_back(std::move(f));
    }

    WorkbookReader& m_reader;
    WorkbookImage& m_im;
    QString m_problem;
    int m_row = 0;
    int m_col = 0;
    int m_rowNamed = 0; // the row whose number m_rowName holds
    // Holds the decimal digits of m_rowNamed without a terminator. Twelve characters hold any int.
    char m_rowName[12] = {};
    int m_rowDigits = 0;
    bool m_inCell = false;
    bool m_inView = false;
    bool m_viewSeen = false;
    bool m_inRowBreaks = false;
    int m_style = 0;
    CellType m_type = CellType::Number;
    // Plain strings: their appends and clears are the cheapest, once per cell.
    std::string m_value;
    std::string m_inline;
    std::string m_formula;
    FormulaType m_formulaType = FormulaType::Normal;
    std::string m_headerFooter;
    int m_si = -1;
    bool m_hasFormula = false;
    int m_phonetic = 0;
    std::string* m_buffer = nullptr;
    // Marked shared strings by index, made on first use.
    std::vector<QString> m_marked;
    // One decoder is reused for every plain inline or formula text.
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};

bool WorkbookReader::readSheetQuickly(PartInPieces& xml)
{
    // The cells are read as the part unpacks; what lies before them is mostly short.
    static const QByteArray cells = "<sheetData>";
    QByteArrayView ready;
    qsizetype at = -1;
    // Longer and longer prefixes are waited for (64 KiB, 256 KiB, 1 MiB, ...) until "<sheetData>"
    // appears.
    for (qsizetype wanted = 64 << 10; at < 0; wanted *= 4) {
        ready = xml.waitFor(wanted);
        at = ready.indexOf(cells);
        // Getting less than asked for means the whole part is there, so the search ends.
        if (ready.size() < wanted) // all there is
            break;
    }
    if (at < 0)
        return false;
    SheetParser handler(*this);
    SaxParser parser(m_sheetPart, handler);
    const qsizetype from = at + cells.size();
    // Everything before the cells goes through the SAX parser, so view, column and format elements
    // are handled, and justStarted confirms it stands inside sheetData.
    if (!feedPieces(parser, ready.first(from)) || !parser.justStarted("sheetData", from))
        return false;
    // ScanCells reads rows and cells with only the listed elements and attributes, waiting for
    // more bytes as it needs them. nullopt means it gave up.
    const std::optional<qsizetype> end =
        ScanCells(ready, from, {"row", "c", "v", "f", "is", "t"}, {"r", "s", "t", "si"}, handler,
                  [&xml](qsizetype least) { return xml.waitFor(least); });
    // The rest of the part, the page settings after the cells among it, goes to the SAX parser,
    // which must finish without any problem from the handler.
    return end && feedPieces(parser, xml.waitFor(xml.size()).sliced(*end)) && parser.finish()
        && handler.problem().isEmpty();
}

void WorkbookReader::forgetSheet(const WorkbookImage& before)
{
    // The image and everything the sheet pass gathered return to their state before the quick
    // read. Strings and styles stay, since they come from other parts.
    m_im = before;
    m_formulas.clear();
    m_shared.clear();
    m_sharedIndex.clear();
    m_merges.clear();
    for (auto& counts : m_numberStyles)
        counts.clear();
    for (auto& counts : m_textStyles)
        counts.clear();
    m_generalDecimals = {};
    m_dateWidths = {};
    m_widths = {};
    m_columnStyle = {};
    m_defaultWidth = 0;
}

bool WorkbookReader::readSheet()
{
    // A part that unpacks whole goes through the quick reader of the cells as it unpacks;
    // where that stops, libxml2 reads it all again, so that every message stays its own. A
    // part that does not come out whole after all is read piece by piece below, which says
    // why.
    std::optional<QByteArray> xml;
    if (const std::unique_ptr<PartInPieces> part =
            m_zip.wholeInPieces(m_sheetPart, m_limits.maxSheetBytes)) {
        // The image is copied first, so that a quick read that gives up can be undone.
        const WorkbookImage before = m_im;
        const bool quick = readSheetQuickly(*part);
        // finish gives the whole bytes, or nullopt when the part did not come out whole after all.
        xml = part->finish();
        if (quick && xml)
            return true;
        forgetSheet(before);
    }
    if (xml) {
        SheetParser handler(*this);
        SaxParser parser(m_sheetPart, handler);
        const bool read = feedPieces(parser, *xml);
        // The handler's problem is told first, because its stop also makes the feed fail.
        if (!handler.problem().isEmpty())
            return fail(handler.problem());
        if (!read || !parser.finish())
            return fail(parser.problem());
        return true;
    }
    // The part never came whole, so it is read as the zip streams it, and the zip's reason is told
    // when the parser has none.
    SheetParser handler(*this);
    SaxParser parser(m_sheetPart, handler);
    ZipProblem problem;
    const bool read = m_zip.stream(
        m_sheetPart, m_limits.maxSheetBytes,
        [&parser](QByteArrayView piece) { return parser.feed(piece); }, problem);
    if (!handler.problem().isEmpty())
        return fail(handler.problem());
    if (!read)
        return fail(parser.problem().isEmpty() ? problem.detail : parser.problem());
    if (!parser.finish())
        return fail(parser.problem());
    return true;
}

void WorkbookReader::finishMerges()
{
    // Only the top-left cell of a merged block keeps its value. Each block marks the
    // covered rows of its columns, so that many large blocks cost no more than a few.
    if (m_merges.empty())
        return;
    for (int c = 1; c <= core::MaxCols; ++c) {
        std::vector<QString>& column = m_im.cells[std::size_t(c)];
        if (column.empty())
            continue;
        // A difference array: each block adds 1 at its first covered row and subtracts 1 past its
        // last. The running sum is above 0 on covered rows.
        std::vector<int> covered(column.size() + 1, 0);
        const int end = int(column.size());
        for (const auto& [from, to] : m_merges) {
            const int c1 = std::min(from.col, to.col);
            const int c2 = std::max(from.col, to.col);
            const int r1 = std::min(from.row, to.row);
            const int r2 = std::max(from.row, to.row);
            if (c < c1 || c > c2)
                continue;
            // In the block's first column the top row keeps its value. For B2:C4, column B clears
            // rows 3 and 4, and column C rows 2 to 4.
            const int first = c == c1 ? r1 + 1 : r1;
            // A block that starts past the column's data covers nothing stored.
            if (first >= end)
                continue;
            ++covered[std::size_t(first)];
            // The end is capped at the column's size, which keeps the index inside the array.
            --covered[std::size_t(std::min(r2 + 1, end))];
        }
        int depth = 0;
        for (int r = 1; r < end; ++r) {
            depth += covered[std::size_t(r)];
            if (depth > 0)
                column[std::size_t(r)].clear();
        }
    }
}

void WorkbookReader::finishFormulas()
{
    // A cell counts as text when its stored form starts with the text mark or an apostrophe. Cells
    // outside the sheet or empty ones do not.
    const auto isText = [this](int c, int r) {
        if (c < 1 || c > core::MaxCols)
            return false;
        const std::vector<QString>& column = m_im.cells[std::size_t(c)];
        if (std::size_t(r) >= column.size() || column[std::size_t(r)].isEmpty())
            return false;
        const QChar mark = column[std::size_t(r)][0];
        return mark == QChar(core::TextMark) || mark == u'\'';
    };
    // Translation needs every cell's kind: a reference may point further down.
    std::vector<std::pair<std::size_t, QString>> translated;
    // All translations are made before any is written, so isText sees the values and never a
    // translated formula.
    for (std::size_t i = 0; i < m_formulas.size(); ++i) {
        const PendingFormula& f = m_formulas[i];
        FromExcelOptions options;
        options.isText = isText;
        QStringView text = f.text;
        // A dependent cell uses its master's text, shifted by its distance from the master.
        if (f.master >= 0) {
            const SharedFormula& master = m_shared[std::size_t(f.master)];
            text = master.text;
            options.colShift = f.col - master.col;
            options.rowShift = f.row - master.row;
        }
        std::optional<TranslatedFormula> formula;
        // Empty text (Other formulas, unknown shared groups) and formulas that do not translate
        // keep their result and are counted.
        if (!text.trimmed().isEmpty())
            formula = FormulaFromExcel(text, options);
        if (!formula) {
            ++m_im.formulasAsValues;
            continue;
        }
        // The sheet is made tall enough for the rows that translated formulas refer to.
        m_im.rowsNamed = std::max(m_im.rowsNamed, formula->maxRow);
        translated.emplace_back(i, std::move(formula->text));
    }
    for (auto& [i, text] : translated) {
        const PendingFormula& f = m_formulas[i];
        std::vector<QString>& column = m_im.cells[std::size_t(f.col)];
        if (column.size() <= std::size_t(f.row))
            column.resize(std::size_t(f.row) + 1);
        column[std::size_t(f.row)] = std::move(text);
    }
}

void WorkbookReader::finishColumns()
{
    // Widths are stored with the cell padding (5 pixels of a 7-pixel digit).
    const auto characters = [](double width) {
        // 5/7 is taken off, the result rounded and clamped to 1..255 characters: 9.14 gives 8.
        return int(std::clamp(std::lround(width - 5.0 / 7.0), 1L, 255L));
    };
    // Without a default width, columns without a width of their own get 8 characters.
    const int defaultWid = m_defaultWidth > 0 ? characters(m_defaultWidth) : 8;
    for (int c = 1; c <= core::MaxCols; ++c) {
        WorkbookImage::Column& column = m_im.columns[std::size_t(c)];
        const double width = m_widths[std::size_t(c)];
        column.wid = width > 0 ? characters(width) : defaultWid;
        // A date was a number there, never cut: its text is shown whole here too.
        column.wid = std::max(column.wid, m_dateWidths[std::size_t(c)]);
        // The format most of the column's numbers have, else the column's own.
        const auto majority = [](const std::unordered_map<int, int>& counts, int fallback) {
            // The style with the most cells wins, and a tie goes to the lower index. A column
            // without counts gets its own style.
            int best = fallback;
            int most = 0;
            for (const auto& [style, count] : counts)
                if (count > most || (count == most && style < best)) {
                    best = style;
                    most = count;
                }
            return best;
        };
        const int numberStyle =
            majority(m_numberStyles[std::size_t(c)].counts(), m_columnStyle[std::size_t(c)]);
        const NumberStyle& number = m_styles.at(numberStyle).number;
        // Fixed formats give their decimals and a comma code: -2 for yen, -1 for thousands,
        // otherwise 0. Other formats use the decimals found in the column's General cells.
        if (number.kind == NumberStyle::Fixed) {
            column.shosu = number.decimals;
            column.comma = number.yen ? -2 : number.thousands ? -1 : 0;
        } else {
            column.shosu = m_generalDecimals[std::size_t(c)];
            column.comma = 0;
        }
        const int textStyle =
            majority(m_textStyles[std::size_t(c)].counts(), m_columnStyle[std::size_t(c)]);
        // A negative alignment becomes 0.
        column.align = std::max(0, m_styles.at(textStyle).align);
    }
}

void WorkbookReader::readPrintArea()
{
    QStringView text = m_printAreaText;
    // Only the first range of a list is used, and the sheet name before the '!' is dropped:
    // "Sheet1!$A$1:$D$20" gives "$A$1:$D$20".
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text = text.left(comma);
    text = text.mid(text.lastIndexOf(u'!') + 1);
    const qsizetype colon = text.indexOf(u':');
    const auto from = parseAddress(text.left(colon));
    const auto to = colon < 0 ? from : parseAddress(text.mid(colon + 1));
    if (!from || !to)
        return;
    core::CellBlock area{from->col, to->col, from->row, to->row};
    // Whole rows, such as "$1:$5", have column 0 and span every column of the sheet.
    if (area.left == 0 || area.right == 0) { // whole rows
        area.left = 1;
        area.right = core::MaxCols;
    }
    // Whole columns, such as "$A:$C", span the used rows. This needs lastRow, which finish sets
    // first.
    if (area.top == 0 || area.bottom == 0) { // whole columns: the used rows
        area.top = 1;
        area.bottom = std::max(1, m_im.lastRow);
    }
    // An area that starts past the sheet is dropped, and one that ends past it is cut.
    if (area.left > core::MaxCols || area.top > core::MaxRows)
        return;
    area.right = std::min(area.right, core::MaxCols);
    area.bottom = std::min(area.bottom, core::MaxRows);
    if (area.left > area.right || area.top > area.bottom)
        return;
    m_im.printArea = area;
    // The sheet must reach the area's bottom row.
    m_im.rowsNamed = std::max(m_im.rowsNamed, area.bottom);
}

void WorkbookReader::finish()
{
    // Merges are blanked before formulas are translated, so isText sees covered cells as empty.
    // The used range is measured after both.
    finishMerges();
    finishFormulas();
    finishColumns();
    for (int c = 1; c <= core::MaxCols; ++c) {
        const std::vector<QString>& column = m_im.cells[std::size_t(c)];
        // Each column is scanned from the bottom for its last text. lastCol ends at the rightmost
        // column that holds any.
        for (int r = int(column.size()) - 1; r >= 1; --r)
            if (!column[std::size_t(r)].isEmpty()) {
                m_im.lastCol = c;
                m_im.lastRow = std::max(m_im.lastRow, r);
                break;
            }
    }
    readPrintArea();
    for (int row : m_im.pageBreaks)
        m_im.rowsNamed = std::max(m_im.rowsNamed, row);
    // Line vectors are sized to their last lined row plus one, so size - 1 is that row. These rows
    // join the rows the sheet must have.
    for (const auto& column : m_im.lines[0])
        m_im.rowsNamed = std::max(m_im.rowsNamed, int(column.size()) - 1);
    for (std::size_t p = 1; p < 4; ++p)
        for (const auto& column : m_im.lines[p])
            m_im.rowsNamed = std::max(m_im.rowsNamed, int(column.size()) - 1);
    // The heading row and cursor row must fit too, so ApplyWorkbook keeps them.
    m_im.rowsNamed = std::max({m_im.rowsNamed, m_im.headingRow, m_im.cursorRow});
}

/// Parts held in memory, handed out in pieces as a zip hands them.
class MemoryParts : public WorkbookParts {
public:
    explicit MemoryParts(const std::map<QString, QByteArray>& parts)
        : m_parts(parts)
    {
    }
    bool contains(const QString& name) const override { return find(name) != m_parts.end(); }
    bool stream(const QString& name, std::int64_t maxBytes,
                const std::function<bool(QByteArrayView)>& sink, ZipProblem& problem) override
    {
        const auto part = find(name);
        if (part == m_parts.end()) {
            problem.detail =
                QStringLiteral("ブックに必要な部分 ") + name + QStringLiteral(" がありません．");
            return false;
        }
        if (part->second.size() > maxBytes) {
            problem.detail = name + QStringLiteral(" が大きすぎます．");
            return false;
        }
        // The sink receives 4 KiB pieces and can stop the stream by returning false.
        for (qsizetype at = 0; at < part->second.size(); at += 4096)
            if (!sink(QByteArrayView(part->second)
                          .sliced(at, std::min<qsizetype>(4096, part->second.size() - at))))
                return false;
        return true;
    }

    std::optional<QByteArray> whole(const QString& name, std::int64_t maxBytes) override
    {
        const auto part = find(name);
        // A missing or too large part gives nullopt, with no reason.
        if (part == m_parts.end() || part->second.size() > maxBytes)
            return std::nullopt;
        return part->second;
    }

private:
    std::map<QString, QByteArray>::const_iterator find(const QString& name) const
    {
        // Names are matched regardless of case by a linear search.
        for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
            if (it->first.compare(name, Qt::CaseInsensitive) == 0)
                return it;
        return m_parts.end();
    }
    const std::map<QString, QByteArray>& m_parts;
};

core::Result<WorkbookImage> readParts(WorkbookParts& parts, const ReadLimits& limits,
                                      const std::function<void(int)>& progress,
                                      core::TextBlocks* texts = nullptr)
{
    WorkbookReader reader(parts, limits, progress, texts);
    // Any failed step gives a ReadFailed error carrying the reader's first message.
    if (!reader.run())
        return core::Error{core::ErrorCode::ReadFailed, 0, reader.problem()};
    return std::move(reader.image());
}

core::Result<WorkbookImage> readFrom(std::unique_ptr<ZipArchive> zip, const ZipProblem& problem,
                                     const ReadLimits& limits,
                                     const std::function<void(int)>& progress,
                                     core::TextBlocks* texts = nullptr)
{
    // A zip that did not open gives the reason it reported.
    if (!zip)
        return core::Error{core::ErrorCode::ReadFailed, 0, problem.detail};
    return readParts(*zip, limits, progress, texts);
}

} // namespace

core::Result<WorkbookImage> ReadWorkbook(const QString& path, const ReadLimits& limits,
                                         const std::function<void(int)>& progress,
                                         core::TextBlocks* texts)
{
    ZipProblem problem;
    // An empty file, or one QFileInfo cannot size, is refused as not a workbook before the zip is
    // opened.
    if (QFileInfo(path).size() == 0)
        return core::Error{core::ErrorCode::ReadFailed, 0,
                           QStringLiteral("Excelブック（.xlsx）の形式ではありません．")};
    return readFrom(ZipArchive::open(path, limits, problem), problem, limits, progress, texts);
}

core::Result<WorkbookImage> ReadWorkbookBytes(const QByteArray& bytes, const ReadLimits& limits)
{
    ZipProblem problem;
    if (bytes.isEmpty())
        return core::Error{core::ErrorCode::ReadFailed, 0,
                           QStringLiteral("Excelブック（.xlsx）の形式ではありません．")};
    // Bytes in memory are read without progress and without text blocks.
    return readFrom(ZipArchive::openBytes(bytes, limits, problem), problem, limits, {});
}

core::Result<WorkbookImage> ReadWorkbookParts(const std::map<QString, QByteArray>& parts,
                                              const ReadLimits& limits)
{
    MemoryParts memory(parts);
    return readParts(memory, limits, {});
}

} // namespace files::xlsx
