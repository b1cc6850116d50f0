#pragma once

// libxml2's SAX parser over a part that arrives in pieces: the worksheet and its shared
// strings, the large parts, go through it (several times faster than QXmlStreamReader).
// Document type declarations are refused, so no entity can expand; nothing is loaded from
// the network.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

struct _xmlParserCtxt;

namespace files::xlsx {

/// The attributes of an element: local names and UTF-8 values, as libxml2 hands them.
class SaxAttributes {
public:
    SaxAttributes(const unsigned char** attributes, int count)
        : m_attributes(attributes)
        , m_count(count)
    {
    }
    /// The value of the attribute with this local name, if the element has it.
    std::optional<QByteArrayView> value(const char* name) const;

private:
    const unsigned char** m_attributes;
    int m_count;
};

class SaxHandler {
public:
    virtual ~SaxHandler() = default;
    /// Each returns false to stop the parse (after setting its own problem).
    virtual bool startElement(QByteArrayView name, const SaxAttributes& attributes) = 0;
    virtual bool endElement(QByteArrayView name) = 0;
    virtual bool characters(QByteArrayView text) = 0;
};

class SaxParser {
public:
    SaxParser(QString part, SaxHandler& handler);
    ~SaxParser();
    SaxParser(const SaxParser&) = delete;
    SaxParser& operator=(const SaxParser&) = delete;

    /// False when the XML is broken or the handler stopped.
    bool feed(QByteArrayView piece);
    /// After the last piece: false when the document did not end.
    bool finish();
    /// Whether the pieces fed so far, `offset` bytes of a part in UTF-8, end with the start
    /// tag of `element` (without a prefix) and the parser has just reported it: its content
    /// may then be read by ScanContent and the rest fed from its end tag on.
    bool justStarted(const char* element, std::int64_t offset) const;
    const QString& problem() const { return m_problem; }
    void fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
    }

private:
    friend struct SaxCallbacks;
    bool check(int status, bool last);

    QString m_part;
    QString m_problem;
    SaxHandler& m_handler;
    _xmlParserCtxt* m_context = nullptr;
    bool m_stopped = false;
    int m_depth = 0;
    bool m_rootEnded = false;
    std::int64_t m_events = 0;
    std::int64_t m_lastStartEvent = -1;
    const unsigned char* m_lastStart = nullptr; // the local name of the last plain start tag
};

/// Reads the content of an element of a whole part in UTF-8, from `from` (just after its
/// start tag) to its end tag, handing the handler what libxml2 would: for parts that keep
/// to the plain XML workbooks are written in, several times faster. It knows the elements
/// `elements` and, of the attributes, the local names `attributes` (the others pass
/// unnamed); text may hold the five entities and character references. Anything else (a
/// comment, CDATA, a prefix on an element or a known attribute, a namespace declaration,
/// XML that is not well formed) and a handler that stops end it with nullopt, after which
/// the caller parses the part again with SaxParser. Otherwise the offset of the end tag.
std::optional<qsizetype> ScanContent(QByteArrayView xml, qsizetype from, QByteArrayView element,
                                     std::initializer_list<QByteArrayView> elements,
                                     std::initializer_list<const char*> attributes,
                                     SaxHandler& handler);

/// A cell in the form workbooks write nearly every cell in: `<c r=".." s=".." t="..">`, each
/// of the three attributes at most once, in double quotes, and nothing else on the tag,
/// then `<v>..</v>` or nothing, then `</c>` (or the tag closed by "/>"); values and text
/// without references, every byte printable ASCII.
struct PlainCell {
    std::optional<QByteArrayView> r;
    std::optional<QByteArrayView> s;
    std::optional<QByteArrayView> t;
    QByteArrayView v;
};

/// A worksheet's handler, which takes plain cells whole.
class CellsHandler : public SaxHandler {
public:
    /// In place of the cell's elements; false stops as the others do.
    virtual bool cell(const PlainCell& cell) = 0;
};

/// ScanContent of the cells of a worksheet (from just after "<sheetData>"): a cell of a row
/// in the plain form goes to handler.cell() whole, everything else as ScanContent hands it.
/// A part still unpacking gives as `xml` the bytes there are so far, and as `more` the way to
/// wait for at least so many of it (or all there will be, when fewer): what ends at the
/// bytes there are ends the scan with nullopt, as broken XML does.
std::optional<qsizetype> ScanCells(QByteArrayView xml, qsizetype from,
                                   std::initializer_list<QByteArrayView> elements,
                                   std::initializer_list<const char*> attributes,
                                   CellsHandler& handler,
                                   const std::function<QByteArrayView(qsizetype)>& more = {});

/// Small conversions of UTF-8 attribute values.
int SaxIntSlowly(QByteArrayView text, int fallback);
inline int SaxInt(QByteArrayView text, int fallback = 0)
{
    // Up to nine digits, as nearly every style and string index: no overflow to check.
    if (text.isEmpty() || text.size() > 9)
        return SaxIntSlowly(text, fallback);
    int value = 0;
    for (const char ch : text) {
        const unsigned digit = unsigned(ch) - '0';
        if (digit > 9)
            return SaxIntSlowly(text, fallback);
        value = value * 10 + int(digit);
    }
    return value;
}

} // namespace files::xlsx
