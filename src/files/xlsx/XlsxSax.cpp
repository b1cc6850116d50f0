/*
 * Drives libxml2's SAX2 push parser over workbook parts and offers a faster hand-written scanner
 * for the simple XML those parts mostly hold. SaxParser owns a push context whose _private points
 * back at it. SaxCallbacks turns libxml2 events into SaxHandler calls, counts depth and events,
 * and stops on a handler's false or on any DTD. feed and finish turn libxml2 status into a message
 * naming the part. justStarted tells a caller that the parser has just read a given start tag at a
 * given byte offset. ScanContent and ScanCells run a ContentScanner, which accepts only a narrow
 * form of XML, returns nullopt on anything else, and in cell mode hands runs of plain cells to a
 * CellsHandler whole.
 */
#include "files/xlsx/XlsxSax.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace files::xlsx {

// Searches the attributes in the order they stand and returns the first whose local name equals
// `name` exactly; prefix and URI are not compared. The loop stops at the first difference or at
// the end of `name`, and the final test also requires `local` to end there, so "r" does not match
// "ref". A match with an empty value gives an empty view.
std::optional<QByteArrayView> SaxAttributes::value(const char* name) const
{
    // Five pointers per attribute: local name, prefix, URI, value, end of value.
    for (int i = 0; i < m_count; ++i) {
        const unsigned char** a = m_attributes + 5 * i;
        const char* local = reinterpret_cast<const char*>(a[0]);
        qsizetype k = 0;
        while (name[k] && local[k] == name[k])
            ++k;
        if (local[k] == name[k])
            return QByteArrayView(reinterpret_cast<const char*>(a[3]), a[4] - a[3]);
    }
    return std::nullopt;
}

// Parses a whole decimal int with std::from_chars. The parse must succeed and consume every byte,
// so "42" gives 42, while "", "4x", " 4", "+4" and a number beyond int's range give `fallback`.
int SaxIntSlowly(QByteArrayView text, int fallback)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.isEmpty() ? value : fallback;
}

// Static functions that libxml2 calls with its parser context; each finds its SaxParser through
// the context's _private, which the constructor sets.
struct SaxCallbacks {
    static SaxParser& parser(void* context)
    {
        return *static_cast<SaxParser*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static void stop(void* context)
    {
        SaxParser& p = parser(context);
        // m_stopped makes later callbacks return at once and makes check, feed and finish give
        // false; xmlStopParser ends the chunk libxml2 is parsing.
        p.m_stopped = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
    static void start(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar*,
                      int, const xmlChar**, int count, int, const xmlChar** attributes)
    {
        SaxParser& p = parser(context);
        if (p.m_stopped)
            return;
        // m_depth counts open elements so that end can tell when the root closes. m_lastStartEvent
        // records this start's event number, so justStarted can tell that nothing followed it. A
        // prefixed element leaves m_lastStart null, so justStarted never matches it.
        ++p.m_depth;
        p.m_lastStartEvent = ++p.m_events;
        p.m_lastStart = prefix ? nullptr : name;
        if (!p.m_handler.startElement(QByteArrayView(reinterpret_cast<const char*>(name)),
                                      SaxAttributes(attributes, count)))
            stop(context);
    }
    static void end(void* context, const xmlChar* name, const xmlChar*, const xmlChar*)
    {
        SaxParser& p = parser(context);
        if (p.m_stopped)
            return;
        ++p.m_events;
        // A depth back at 0 means the root element has closed, which finish requires.
        if (--p.m_depth == 0)
            p.m_rootEnded = true;
        if (!p.m_handler.endElement(QByteArrayView(reinterpret_cast<const char*>(name))))
            stop(context);
    }
    static void characters(void* context, const xmlChar* text, int length)
    {
        SaxParser& p = parser(context);
        // Any text after a start tag, even whitespace, moves m_events past m_lastStartEvent, so
        // justStarted then refuses.
        ++p.m_events;
        if (!p.m_stopped
            && !p.m_handler.characters(QByteArrayView(reinterpret_cast<const char*>(text), length)))
            stop(context);
    }
    static void doctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        // Called for an internal or external DTD subset, that is, for any DOCTYPE. The part is
        // refused with a message naming it, and parsing stops. The problem is recorded before the
        // stop, so check keeps this message.
        parser(context).fail(parser(context).m_part
                             + QStringLiteral(" に文書型定義（DTD）があります．")
                             + QStringLiteral("安全のため読み込みません．"));
        stop(context);
    }
    // Swallows libxml2's structured errors so nothing is printed; check finds failures through the
    // status and the wellFormed flag instead.
    static void error(void*, xmlError*) {}
};

SaxParser::SaxParser(QString part, SaxHandler& handler)
    : m_part(std::move(part))
    , m_handler(handler)
{
    xmlInitParser();
    xmlSAXHandler sax;
    // Zeroing leaves every callback not set below null. XML_SAX2_MAGIC makes libxml2 call
    // startElementNs and endElementNs, which give local names, prefixes and the five-pointer
    // attribute layout that SaxAttributes reads.
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = SaxCallbacks::start;
    sax.endElementNs = SaxCallbacks::end;
    sax.characters = SaxCallbacks::characters;
    // CDATA sections reach the handler as ordinary text.
    sax.cdataBlock = SaxCallbacks::characters;
    sax.internalSubset = SaxCallbacks::doctype;
    sax.externalSubset = SaxCallbacks::doctype;
    sax.serror = SaxCallbacks::error;
    // A push context with no first chunk and no file name; all input arrives through feed and
    // finish. If creation fails, m_context stays null and feed reports a lack of memory.
    m_context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (m_context) {
        m_context->_private = this;
        // XML_PARSE_NONET forbids network fetches; the other two options stop libxml2 from
        // reporting errors and warnings on its own.
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
}

SaxParser::~SaxParser()
{
    if (m_context)
        xmlFreeParserCtxt(m_context);
}

// Turns a libxml2 status into the result of feed or finish. A problem already recorded, by doctype
// or elsewhere, wins, so its message is not replaced. A stop by the handler gives false with no
// new message. Otherwise a nonzero status or a lost wellFormed flag gives a message: at the last
// chunk the XML counts as cut short, and before it as broken at the line libxml2 reached (0 when
// there is no input).
bool SaxParser::check(int status, bool last)
{
    if (!m_problem.isEmpty())
        return false;
    if (m_stopped)
        return false;
    if (status != 0 || !m_context->wellFormed) {
        const int line = m_context->input ? m_context->input->line : 0;
        fail(last ? m_part + QStringLiteral(" のXMLが途中で終わっています．")
                  : m_part + QStringLiteral(" のXMLが壊れています（") + QString::number(line)
                     + QStringLiteral("行目）．"));
        return false;
    }
    return true;
}

// Pushes one more chunk without ending the document. It gives false once anything has failed or
// stopped, so a caller can stop feeding at the first false. The size is narrowed to int, so a
// piece must stay below 2 GiB.
bool SaxParser::feed(QByteArrayView piece)
{
    if (!m_context) {
        fail(QStringLiteral("メモリーが足りません．"));
        return false;
    }
    if (m_stopped)
        return false;
    return check(xmlParseChunk(m_context, piece.data(), int(piece.size()), 0), false);
}

// Ends the document. Without a context, or after a stop, it gives false with no new message. A
// root that never closed is reported as cut short through m_rootEnded even when libxml2 returned
// no error.
bool SaxParser::finish()
{
    if (!m_context || m_stopped)
        return false;
    if (!check(xmlParseChunk(m_context, nullptr, 0, 1), true))
        return false;
    if (!m_rootEnded) {
        fail(m_part + QStringLiteral(" のXMLが途中で終わっています．"));
        return false;
    }
    return true;
}

// True only when all of these hold: the last event was the start of an unprefixed element named
// `element` with nothing after it; no problem or stop was recorded; the input buffer has no
// encoder; and the bytes libxml2 reports as consumed equal `offset`.
bool SaxParser::justStarted(const char* element, std::int64_t offset) const
{
    // A parser that converts from another encoding cannot hand its input over.
    return m_context && m_problem.isEmpty() && !m_stopped && m_lastStartEvent == m_events
        && m_lastStart && std::strcmp(reinterpret_cast<const char*>(m_lastStart), element) == 0
        && m_context->input && m_context->input->buf && !m_context->input->buf->encoder
        && xmlByteConsumed(m_context) == offset;
}

namespace {

/// Names are short: a loop beats a call to memcmp.
bool same(QByteArrayView a, QByteArrayView b)
{
    // Checks the sizes first, then compares byte by byte. Used for element and attribute names and
    // for matching an end tag against the open element.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

/// What each byte may be: one lookup in the scanner's loops.
enum ByteClass : std::uint8_t {
    NameStart = 1,
    NameChar = 2,
    Space = 4,
    Plain = 8,   // stands for itself in text and attribute values
    Quoted = 16, // Plain and no '"': stands for itself in a value in double quotes
};

// Builds the 256-entry table at compile time. Letters and '_' may start a name, while digits, '-'
// and '.' may only continue one; ':' is in neither and is handled by name(). Printable ASCII from
// 0x20 to 0x7F, except '&', '<' and '>', is Plain, and all of it but '"' is also Quoted. Bytes
// 0x80 and above have no class, so names are ASCII only. For example, 'a' gets NameStart,
// NameChar, Plain and Quoted, and '"' gets Plain only.
constexpr std::array<std::uint8_t, 256> byteClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (int ch = 0; ch < 256; ++ch) {
        std::uint8_t k = 0;
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
        if (letter)
            k |= NameStart | NameChar;
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.')
            k |= NameChar;
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')
            k |= Space;
        if (ch >= 0x20 && ch < 0x80 && ch != '&' && ch != '<' && ch != '>')
            k |= ch == '"' ? Plain : Plain | Quoted;
        classes[std::size_t(ch)] = k;
    }
    return classes;
}

constexpr std::array<std::uint8_t, 256> Classes = byteClasses();

bool has(char ch, ByteClass k)
{
    // The cast keeps bytes 0x80 and above from becoming negative indexes.
    return Classes[static_cast<unsigned char>(ch)] & k;
}

bool isSpace(char ch)
{
    return has(ch, Space);
}

bool isNameStart(char ch)
{
    return has(ch, NameStart);
}

bool isNameChar(char ch)
{
    return has(ch, NameChar);
}

/// Whether a code point may stand in an XML document.
bool isXmlChar(char32_t code)
{
    // XML 1.0's Char range: tab, LF, CR, and everything from 0x20 up except the surrogates
    // U+D800..U+DFFF, U+FFFE and U+FFFF.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// The length of the UTF-8 sequence at p (its first byte 0x80 or above) when it encodes a
/// character XML allows; 0 otherwise.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    // Checks that byte i lies before `end` and within [low, high], so a sequence cut off by `end`
    // gives 0.
    const auto follows = [&](int i, unsigned char low, unsigned char high) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char b = p[0];
    // C0 and C1 could only start overlong forms, so two-byte sequences start at C2.
    if (b >= 0xC2 && b <= 0xDF)
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // After E0 the second byte must be A0 or above, which rules out overlong three-byte forms;
        // E0 9F BF, for example, gives 0.
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : 0xBF; // no surrogates
        if (!follows(1, low, high) || !follows(2, 0x80, 0xBF))
            return 0;
        if (b == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) // U+FFFE, U+FFFF
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // After F0 the second byte must be 90 or above, and after F4 it must be 8F or below, so
        // nothing beyond U+10FFFF passes. F5..FF and stray bytes 80..C1 fall through to 0.
        const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Encodes without checking; callers pass only code points that isXmlChar accepted. U+0041 gives
// the single byte 41, and U+3042 gives E3 81 82.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Reads XML content straight from a byte buffer and makes the startElement, endElement and
// characters calls that SaxCallbacks would make. It accepts only known unprefixed elements, unique
// non-xmlns attributes, valid UTF-8, and the five named and numeric references, and gives nullopt
// on anything else. The views it hands on point into the buffer, into its own strings or at the
// caller's names, so the buffer must stay alive and in place while they are used.
class ContentScanner {
public:
    ContentScanner(QByteArrayView xml, std::initializer_list<QByteArrayView> elements,
                   std::initializer_list<const char*> attributes, SaxHandler& handler)
        : m_begin(xml.data())
        , m_end(xml.data() + xml.size())
        , m_elements(elements)
        , m_handler(handler)
    {
        // Each wanted name is kept twice: the view is used for matching, and the pointer is handed
        // on as the attribute's local name, so SaxAttributes::value compares against the caller's
        // own string.
        for (const char* n : attributes)
            m_attributeNames.emplace_back(n, QByteArrayView(n, qsizetype(std::strlen(n))));
        // The decoded values stay in one buffer that never moves: a tag whose values need
        // more goes to libxml2.
        m_values.reserve(4096);
    }

    // Scans from `from` to the end tag of `element` at depth 0 and returns the offset of that
    // tag's '<'; the start tag of `element` must lie before `from`. Example: with "row" among
    // `elements`, the scan over "<row r=\"1\"></row></sheetData>" for "sheetData" reports the
    // row's start and end and returns 17. It gives nullopt when the input ends first, when
    // anything falls outside the accepted form, or when the handler returns false.
    std::optional<qsizetype> run(qsizetype from, QByteArrayView element)
    {
        const char* p = m_begin + from;
        std::vector<QByteArrayView> open;
        for (;;) {
            // When data arrives in steps, more is asked for once fewer than Ahead bytes remain, so
            // any tag or text shorter than that is whole in the buffer before it is read.
            if (m_more && m_end - p < Ahead)
                grow(p);
            if (p >= m_end)
                break;
            if (*p != '<') {
                // Text runs up to the next '<'. Text with no '<' after it cannot be complete, so
                // the scan gives up.
                const char* stop = static_cast<const char*>(std::memchr(p, '<', m_end - p));
                if (!stop || !text(p, stop))
                    return std::nullopt;
                p = stop;
                continue;
            }
            const char* tag = p;
            ++p;
            if (p < m_end && *p == '/') {
                ++p;
                const QByteArrayView name = this->name(p);
                if (name.isEmpty())
                    return std::nullopt;
                while (p < m_end && isSpace(*p))
                    ++p;
                if (p >= m_end || *p != '>')
                    return std::nullopt;
                ++p;
                // An end tag with nothing open must close the scanned element itself; any other
                // name there gives nullopt.
                if (open.empty())
                    return same(name, element) ? std::optional<qsizetype>(tag - m_begin)
                                               : std::nullopt;
                // An end tag must match the innermost open element.
                if (!same(name, open.back()) || !m_handler.endElement(name))
                    return std::nullopt;
                open.pop_back();
                continue;
            }
            // The cell path is taken only directly inside the one open row, and only for tags
            // starting with 'c'; plainCell refuses longer names such as "col".
            if (m_cells && open.size() == 1 && p < m_end && *p == 'c' && same(open.back(), "row")) {
                // The plain cells that follow one another, up to the first that is not.
                const char* next = nullptr;
                // Each plainCell call starts at the 'c' of a cell's tag and returns the byte past
                // "</c>" or "/>"; ++cell then steps over the '<' of a following "<c". `next` keeps
                // the end of the last cell taken. A chain that stops at a cell in another form
                // resumes at that cell's '<' on the general path. A first cell in another form
                // leaves `next` null and is read from p as elements.
                for (const char* cell = p; (cell = plainCell(cell)); ++cell) {
                    next = cell;
                    if (m_end - cell < 2 || cell[0] != '<' || cell[1] != 'c')
                        break;
                }
                // A refusal by the cells handler ends the scan.
                if (m_stopped)
                    return std::nullopt;
                if (next) {
                    p = next;
                    continue;
                }
            }
            bool prefixed = false;
            const QByteArrayView name = this->name(p, &prefixed);
            // Prefixed names, unlisted names and nesting of 16 or more below the scanned element
            // all give nullopt.
            if (name.isEmpty() || prefixed || !known(name) || open.size() >= 16)
                return std::nullopt;
            bool empty = false;
            if (!attributes(p, empty))
                return std::nullopt;
            if (!m_handler.startElement(name, SaxAttributes(m_attributes.data(), m_count)))
                return std::nullopt;
            // A self-closing tag gives its end event straight after its start.
            if (empty) {
                if (!m_handler.endElement(name))
                    return std::nullopt;
            } else {
                open.push_back(name);
            }
        }
        // The input ran out before the scanned element closed.
        return std::nullopt;
    }

    /// Hands plain cells of a row to `cells` whole.
    void takeCells(CellsHandler& cells) { m_cells = &cells; }
    /// Reads a part that is still unpacking (ScanCells).
    void waitWith(const std::function<QByteArrayView(qsizetype)>& more)
    {
        if (more)
            m_more = &more;
    }

private:
    /// What a part still unpacking has ready beyond the next tag: more than any tag or text
    /// of cells that a workbook writes needs (a longer one only sends the part to libxml2).
    static constexpr qsizetype Ahead = 256 << 10;

    // Asks for everything up to four times Ahead beyond p. `more` answers with what is ready,
    // counted from the buffer's start, which must not move because m_begin is kept. With p at
    // offset 100000, wanted is 100000 + 1048576 = 1148576. A shorter answer means the part has
    // finished unpacking, so no more calls are made.
    void grow(const char* p)
    {
        const qsizetype wanted = (p - m_begin) + 4 * Ahead;
        const QByteArrayView ready = (*m_more)(wanted);
        m_end = m_begin + ready.size();
        if (ready.size() < wanted) // all there will be
            m_more = nullptr;
    }

    /// Whether the four bytes at p are the tag's: one comparison of words.
    bool isTag(const char* p, const char (&tag)[5]) const
    {
        // Fewer than four bytes left gives false. memcpy reads both sides without any need for
        // alignment, and the literal's closing NUL is not compared.
        if (m_end - p < 4)
            return false;
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, tag, 4);
        return a == b;
    }

    /// The end of a cell in the plain form whose tag's name begins at p (just after '<'),
    /// once the handler took it; nullptr when the cell is in any other form (read then as
    /// elements) or the handler stopped (m_stopped).
    const char* plainCell(const char* p)
    {
        const char* const end = m_end;
        PlainCell cell;
        // Steps past the 'c' itself.
        ++p;
        // Each round needs whitespace, then either the tag's end or one attribute. The `end - p <
        // 4` test makes sure the name, '=' and '"' after the spaces can be read.
        for (;;) {
            if (p >= end)
                return nullptr;
            if (*p == '>' || *p == '/')
                break;
            if (!isSpace(*p)) // attributes stand apart
                return nullptr;
            do
                ++p;
            while (p < end && isSpace(*p));
            if (end - p < 4)
                return nullptr;
            if (*p == '>' || *p == '/')
                break;
            // One-letter names only, each once, their values in double quotes straight
            // after '='.
            std::optional<QByteArrayView>* slot = p[0] == 'r' ? &cell.r
                : p[0] == 's'                                 ? &cell.s
                : p[0] == 't'                                 ? &cell.t
                                                              : nullptr;
            // A second r, s or t, any other name, or a space around '=' sends the cell to the
            // general path.
            if (!slot || *slot || p[1] != '=' || p[2] != '"')
                return nullptr;
            p += 3;
            const char* value = p;
            // Only Quoted bytes may stand in a value. A reference, a non-ASCII byte or a control
            // byte therefore sends the cell to the general path, where it is decoded and checked.
            while (p < end && has(*p, Quoted))
                ++p;
            if (p >= end || *p != '"')
                return nullptr;
            *slot = QByteArrayView(value, p - value);
            ++p;
        }
        // "/>" ends the cell. Otherwise '>' may be followed by one "<v>" holding Plain bytes only,
        // and "</c>" must come straight after. `<c r="B2" s="3"><v>42</v></c>` gives r "B2", s "3"
        // and v "42". `<c r="B2"><f>A1</f></c>` returns nullptr at the "</c>" test.
        if (*p == '/') {
            if (end - p < 2 || p[1] != '>')
                return nullptr;
            p += 2;
        } else {
            ++p;
            if (end - p >= 3 && p[0] == '<' && p[1] == 'v' && p[2] == '>') {
                p += 3;
                const char* text = p;
                while (p < end && has(*p, Plain))
                    ++p;
                if (!isTag(p, "</v>"))
                    return nullptr;
                cell.v = QByteArrayView(text, p - text);
                p += 4;
            }
            if (!isTag(p, "</c>"))
                return nullptr;
            p += 4;
        }
        // A cell reaches the handler only once it has parsed whole, so a cell this path refuses is
        // never handed on twice. A false from the handler sets m_stopped, which run turns into
        // nullopt.
        if (!m_cells->cell(cell)) {
            m_stopped = true;
            return nullptr;
        }
        return p;
    }

    bool known(QByteArrayView name) const
    {
        for (QByteArrayView e : m_elements)
            if (same(e, name))
                return true;
        return false;
    }

    /// A name of letters, digits and "_-." with at most one colon inside; empty when there
    /// is none.
    QByteArrayView name(const char*& p, bool* prefixed = nullptr) const
    {
        // "x:row" gives "x:row" and sets `prefixed`. "a:b:c" and "a:" give an empty view. A name
        // ends at the first byte that is neither a name character nor ':', and p is left there.
        const char* start = p;
        if (p >= m_end || !isNameStart(*p))
            return {};
        ++p;
        bool colon = false;
        while (p < m_end && (isNameChar(*p) || *p == ':')) {
            if (*p == ':') {
                if (colon || p + 1 >= m_end || !isNameStart(p[1]))
                    return {};
                colon = true;
            }
            ++p;
        }
        if (prefixed)
            *prefixed = colon;
        return QByteArrayView(start, p - start);
    }

    /// Checks text (or an attribute value) and decodes its references into `out` when it
    /// has any; `attribute` refuses what libxml2 would normalize there.
    bool decode(const char* p, const char* stop, bool attribute, std::string& out, bool& plain)
    {
        // `plain` stays true until the first reference, and only then is `out` cleared and filled,
        // so text without references is never copied. Tabs, newlines and UTF-8 alone leave it
        // true.
        plain = true;
        const char* const first = p;
        const char* copied = p;
        while (p < stop) {
            if (has(*p, Plain)) {
                ++p;
                continue;
            }
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (ch >= 0x80) {
                const int n = utf8Length(reinterpret_cast<const unsigned char*>(p),
                                         reinterpret_cast<const unsigned char*>(stop));
                if (n == 0)
                    return false;
                p += n;
                continue;
            }
            // Below 0x20, only tab and LF may stand in text, and nothing may stand in attribute
            // values, where an XML parser turns tab and LF into spaces. CR is refused everywhere
            // because XML turns it and CRLF into LF.
            if (ch < 0x20) {
                if (attribute || (ch != '\t' && ch != '\n'))
                    return false;
            } else if (ch == '<') {
                return false;
            } else if (ch == '>') {
                // The check looks at the raw bytes before '>', so only "]]>" written literally in
                // the text is refused.
                if (!attribute && p - first >= 2 && p[-1] == ']' && p[-2] == ']')
                    return false; // "]]>" may not stand in text
            } else if (ch == '&') {
                if (plain) {
                    out.clear();
                    plain = false;
                }
                out.append(copied, p);
                // The ';' must fall within 12 bytes of '&', which leaves room for "&#x" and eight
                // digits. A longer or unterminated reference is refused, and so is any unknown
                // named reference, since character() needs '#'.
                const char* semicolon = static_cast<const char*>(
                    std::memchr(p, ';', std::min<qsizetype>(stop - p, 12)));
                if (!semicolon)
                    return false;
                const QByteArrayView ref(p + 1, semicolon - p - 1);
                if (ref == "amp")
                    out += '&';
                else if (ref == "lt")
                    out += '<';
                else if (ref == "gt")
                    out += '>';
                else if (ref == "quot")
                    out += '"';
                else if (ref == "apos")
                    out += '\'';
                else if (!character(ref, out))
                    return false;
                p = semicolon + 1;
                copied = p;
                continue;
            }
            ++p;
        }
        // Copies the tail after the last reference.
        if (!plain)
            out.append(copied, stop);
        return true;
    }

    /// A character reference: "#65" or "#x41".
    static bool character(QByteArrayView ref, std::string& out)
    {
        // "#65" and "#x41" both give 'A'. "#X41" is refused because only a lowercase x marks hex.
        // The limit of eight digits keeps the value inside char32_t, and "#0" or a surrogate fails
        // isXmlChar.
        if (ref.size() < 2 || ref[0] != '#')
            return false;
        const bool hex = ref[1] == 'x';
        const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        char32_t code = 0;
        for (char d : digits) {
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0)
                return false;
            code = code * (hex ? 16 : 10) + char32_t(v);
        }
        if (!isXmlChar(code))
            return false;
        appendUtf8(out, code);
        return true;
    }

    /// Whether every byte stands for itself: the common case, checked inline.
    static bool allPlain(const char* p, const char* stop)
    {
        while (p < stop && has(*p, Plain))
            ++p;
        return p == stop;
    }

    bool text(const char* p, const char* stop)
    {
        // Text without references goes on as a view into the buffer. Text with references goes
        // through m_text, which the next such text overwrites, so the handler must copy what it
        // keeps. Empty text is not reported.
        bool plain = true;
        if (!allPlain(p, stop) && !decode(p, stop, false, m_text, plain))
            return false;
        const QByteArrayView piece = plain ? QByteArrayView(p, stop - p) : QByteArrayView(m_text);
        return piece.isEmpty() || m_handler.characters(piece);
    }

    /// The attributes of a start tag, up to and past its end ("/>" sets `empty`), into
    /// m_attributes as libxml2 lays them out: local name, prefix, URI, value, value's end.
    bool attributes(const char*& p, bool& empty)
    {
        // Cleared for each tag, while m_values keeps its capacity, so views into it from the
        // previous tag become stale once the next tag is read.
        m_count = 0;
        m_values.clear();
        m_qnames.clear();
        for (;;) {
            const char* before = p;
            while (p < m_end && isSpace(*p))
                ++p;
            if (p >= m_end)
                return false;
            if (*p == '>') {
                ++p;
                return true;
            }
            if (*p == '/') {
                if (p + 1 >= m_end || p[1] != '>')
                    return false;
                p += 2;
                empty = true;
                return true;
            }
            if (p == before) // attributes stand apart
                return false;
            bool prefixed = false;
            const QByteArrayView qname = name(p, &prefixed);
            // Namespace declarations are handled by libxml2 as namespaces, not as attributes, so
            // any name starting with "xmlns" sends the tag to nullopt.
            if (qname.isEmpty() || (qname[0] == 'x' && qname.startsWith("xmlns")))
                return false;
            for (QByteArrayView seen : m_qnames)
                if (same(seen, qname))
                    return false;
            m_qnames.push_back(qname);
            while (p < m_end && isSpace(*p))
                ++p;
            if (p >= m_end || *p != '=')
                return false;
            ++p;
            while (p < m_end && isSpace(*p))
                ++p;
            if (p >= m_end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            // The value runs to the next quote of the same kind, so the other kind of quote may
            // stand inside it.
            const char* stop = static_cast<const char*>(std::memchr(p, quote, m_end - p));
            if (!stop)
                return false;
            const QByteArrayView local = prefixed ? qname.sliced(qname.indexOf(':') + 1) : qname;
            // Every attribute is kept, but only a listed one carries a name. An unlisted one gets
            // "" as its local name, so SaxAttributes::value never finds it by a non-empty name.
            const char* known = "";
            for (const auto& [n, view] : m_attributeNames)
                if (same(local, view))
                    known = n;
            if (*known && prefixed) // libxml2 would hand it on by its local name
                return false;
            bool plain = true;
            std::string decoded;
            if (!allPlain(p, stop) && !decode(p, stop, true, decoded, plain))
                return false;
            const char* value = p;
            qsizetype length = stop - p;
            // A decoded value is appended to m_values only while it fits the capacity reserved in
            // the constructor, so the views to earlier values stay valid; a tag that needs more
            // gives nullopt.
            if (!plain) {
                const std::size_t at = m_values.size();
                if (at + decoded.size() > m_values.capacity())
                    return false;
                m_values += decoded;
                value = m_values.data() + at;
                length = qsizetype(decoded.size());
            }
            p = stop + 1;
            // The pointer array grows only when needed, five slots per attribute. Prefix and URI
            // stay null because no prefixed listed attribute gets this far.
            if (m_attributes.size() < std::size_t(5 * (m_count + 1)))
                m_attributes.resize(std::size_t(5 * (m_count + 1)));
            const unsigned char** a = m_attributes.data() + 5 * m_count;
            a[0] = reinterpret_cast<const unsigned char*>(known);
            a[1] = nullptr;
            a[2] = nullptr;
            a[3] = reinterpret_cast<const unsigned char*>(value);
            a[4] = reinterpret_cast<const unsigned char*>(value + length);
            ++m_count;
        }
    }

    const char* m_begin;
    const char* m_end;
    // Holds the caller's initializer_list, whose array lives only as long as the ScanContent or
    // ScanCells call that made it.
    std::initializer_list<QByteArrayView> m_elements;
    std::vector<std::pair<const char*, QByteArrayView>> m_attributeNames;
    SaxHandler& m_handler;
    std::string m_text;
    // The decoded attribute values of the current tag; reserved once and never allowed to
    // reallocate.
    std::string m_values;
    std::vector<QByteArrayView> m_qnames;
    std::vector<const unsigned char*> m_attributes;
    int m_count = 0;
    CellsHandler* m_cells = nullptr;
    // Set only when the cells handler refuses a cell.
    bool m_stopped = false;
    // Points at the caller's function. It is null when the whole part is already in the buffer,
    // and becomes null once the part has been read to its end.
    const std::function<QByteArrayView(qsizetype)>* m_more = nullptr;
};

} // namespace

// Runs a one-off scanner over `xml` from `from`, which must lie within it, up to the end tag of
// `element`; the result is that of ContentScanner::run.
std::optional<qsizetype> ScanContent(QByteArrayView xml, qsizetype from, QByteArrayView element,
                                     std::initializer_list<QByteArrayView> elements,
                                     std::initializer_list<const char*> attributes,
                                     SaxHandler& handler)
{
    if (from < 0 || from > xml.size())
        return std::nullopt;
    return ContentScanner(xml, elements, attributes, handler).run(from, element);
}

// Works as ScanContent does, but hands plain cells of a row to `handler` whole and fixes the
// scanned element as sheetData. `more`, when given, supplies further bytes of the same buffer as
// they unpack.
std::optional<qsizetype> ScanCells(QByteArrayView xml, qsizetype from,
                                   std::initializer_list<QByteArrayView> elements,
                                   std::initializer_list<const char*> attributes,
                                   CellsHandler& handler,
                                   const std::function<QByteArrayView(qsizetype)>& more)
{
    if (from < 0 || from > xml.size())
        return std::nullopt;
    ContentScanner scanner(xml, elements, attributes, handler);
    scanner.takeCells(handler);
    scanner.waitWith(more);
    return scanner.run(from, "sheetData");
}

} // namespace files::xlsx
