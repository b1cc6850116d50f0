#pragma once

// Qt's QXmlStreamReader over a part that arrives in pieces, refusing document type
// declarations: a workbook needs none, and without one no entity can expand.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

namespace files::xlsx {

/// Whether text[i] begins an _xHHHH_ escape of a text in a part, as the reader undoes it:
/// the writer escapes the underscore of such a text that is meant as it stands.
inline bool IsEscapeAt(QStringView text, qsizetype i)
{
    if (text[i] != u'_' || i + 6 >= text.size() || text[i + 1] != u'x' || text[i + 6] != u'_')
        return false;
    bool ok = false;
    [[maybe_unused]] const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
    return ok;
}

/// The attribute's value; null when the element has none.
inline QStringView attr(const QXmlStreamAttributes& a, const char* name)
{
    return a.value(QLatin1StringView(name));
}

class XmlScanner {
public:
    explicit XmlScanner(QString part)
        : m_part(std::move(part))
    {
        m_reader.setNamespaceProcessing(false);
    }

    QXmlStreamReader& reader() { return m_reader; }
    const QString& problem() const { return m_problem; }
    void fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
    }

    /// Feeds a piece and hands each token to `token` until the piece is used up; false
    /// when the XML is broken or `token` returned false.
    bool feed(QByteArrayView piece, const std::function<bool(QXmlStreamReader&)>& token)
    {
        m_reader.addData(QByteArray(piece.data(), piece.size()));
        return pump(token);
    }
    /// After the last piece: false when the document did not end.
    bool finish(const std::function<bool(QXmlStreamReader&)>& token)
    {
        if (!pump(token))
            return false;
        if (!m_ended) {
            fail(m_part + QStringLiteral(" のXMLが途中で終わっています．"));
            return false;
        }
        return true;
    }
    /// The whole part at once.
    bool parse(const QByteArray& xml, const std::function<bool(QXmlStreamReader&)>& token)
    {
        return feed(xml, token) && finish(token);
    }

    /// The local name of the current element, without a namespace prefix.
    static QStringView name(const QXmlStreamReader& r) { return r.name(); }

private:
    bool pump(const std::function<bool(QXmlStreamReader&)>& token)
    {
        for (;;) {
            const QXmlStreamReader::TokenType type = m_reader.readNext();
            if (type == QXmlStreamReader::Invalid) {
                if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return true;
                fail(m_part + QStringLiteral(" のXMLが壊れています（")
                     + QString::number(m_reader.lineNumber()) + QStringLiteral("行目）．"));
                return false;
            }
            if (type == QXmlStreamReader::DTD) {
                fail(m_part + QStringLiteral(" に文書型定義（DTD）があります．")
                     + QStringLiteral("安全のため読み込みません．"));
                return false;
            }
            if (type == QXmlStreamReader::EndDocument) {
                m_ended = true;
                return true;
            }
            if (!token(m_reader))
                return false;
        }
    }

    QXmlStreamReader m_reader;
    QString m_part;
    QString m_problem;
    bool m_ended = false;
};

} // namespace files::xlsx
