#include "files/xlsx/XlsxSax.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <charconv>
#include <cstring>

namespace files::xlsx {

std::optional<QByteArrayView> SaxAttributes::value(const char* name) const
{
    // Five pointers per attribute: local name, prefix, URI, value, end of value.
    for (int i = 0; i < m_count; ++i) {
        const unsigned char** a = m_attributes + 5 * i;
        if (std::strcmp(reinterpret_cast<const char*>(a[0]), name) == 0)
            return QByteArrayView(reinterpret_cast<const char*>(a[3]), a[4] - a[3]);
    }
    return std::nullopt;
}

int SaxInt(QByteArrayView text, int fallback)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.isEmpty() ? value : fallback;
}

struct SaxCallbacks {
    static SaxParser& parser(void* context)
    {
        return *static_cast<SaxParser*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static void stop(void* context)
    {
        SaxParser& p = parser(context);
        p.m_stopped = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
    static void start(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                      const xmlChar**, int count, int, const xmlChar** attributes)
    {
        SaxParser& p = parser(context);
        if (p.m_stopped)
            return;
        ++p.m_depth;
        if (!p.m_handler.startElement(QByteArrayView(reinterpret_cast<const char*>(name)),
                                      SaxAttributes(attributes, count)))
            stop(context);
    }
    static void end(void* context, const xmlChar* name, const xmlChar*, const xmlChar*)
    {
        SaxParser& p = parser(context);
        if (p.m_stopped)
            return;
        if (--p.m_depth == 0)
            p.m_rootEnded = true;
        if (!p.m_handler.endElement(QByteArrayView(reinterpret_cast<const char*>(name))))
            stop(context);
    }
    static void characters(void* context, const xmlChar* text, int length)
    {
        SaxParser& p = parser(context);
        if (!p.m_stopped
            && !p.m_handler.characters(QByteArrayView(reinterpret_cast<const char*>(text), length)))
            stop(context);
    }
    static void doctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        parser(context).fail(parser(context).m_part
                             + QStringLiteral(" に文書型定義（DTD）があります．")
                             + QStringLiteral("安全のため読み込みません．"));
        stop(context);
    }
    static void error(void*, xmlError*) {}
};

SaxParser::SaxParser(QString part, SaxHandler& handler)
    : m_part(std::move(part))
    , m_handler(handler)
{
    xmlInitParser();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = SaxCallbacks::start;
    sax.endElementNs = SaxCallbacks::end;
    sax.characters = SaxCallbacks::characters;
    sax.cdataBlock = SaxCallbacks::characters;
    sax.internalSubset = SaxCallbacks::doctype;
    sax.externalSubset = SaxCallbacks::doctype;
    sax.serror = SaxCallbacks::error;
    m_context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (m_context) {
        m_context->_private = this;
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
}

SaxParser::~SaxParser()
{
    if (m_context)
        xmlFreeParserCtxt(m_context);
}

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

} // namespace files::xlsx
