#include "files/Fields.h"

#include "core/Cells.h"

#include <algorithm>

namespace files {

// Returns where the next field starts, or line.size() + 1 once the line is used up. The field may
// view scratch, which the next call overwrites, so it must be used or copied before then.
qsizetype NextField(QStringView line, qsizetype pos, QStringView& field, QString& scratch)
{
    const qsizetype n = line.size();
    if (pos >= n || line[pos] != u'"') {
        // Fields are short: a plain loop beats the general search.
        const qsizetype end = std::find(line.begin() + pos, line.end(), u',') - line.begin();
        field = line.mid(pos, end - pos);
        return end + 1;
    }
    const qsizetype start = ++pos;
    // A quote that is never closed runs the field to the end of the line.
    qsizetype end = n;
    bool doubled = false;
    while (pos < n) {
        if (line[pos] == u'"') {
            // A doubled quote is only skipped here. It is undone below only when one was seen, so
            // most quoted fields need no copy.
            if (pos + 1 < n && line[pos + 1] == u'"') {
                doubled = true;
                pos += 2;
                continue;
            }
            end = pos++;
            break;
        }
        ++pos;
    }
    const QStringView inner = line.mid(start, end - start);
    if (doubled) {
        scratch = inner.toString();
        scratch.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        field = scratch;
    } else {
        // An empty quoted field gives a null view, the same as an empty plain field.
        field = inner.isEmpty() ? QStringView() : inner;
    }
    if (pos < n && line[pos] == u',')
        return pos + 1;
    return pos >= n ? n + 1 : pos;
}

QStringList SplitFields(QStringView line)
{
    QStringList fields;
    QString scratch;
    QStringView field;
    qsizetype pos = 0;
    // A trailing comma adds one more field: for "a," the calls return 2 and then 3, giving "a" and
    // an empty field. An empty line gives one empty field.
    do {
        pos = NextField(line, pos, field, scratch);
        fields.append(field.toString());
    } while (pos <= line.size());
    return fields;
}

int FieldInt(QStringView field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool FieldBool(QStringView field)
{
    const QStringView t = field.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    // Any other text is true only when it is a nonzero number, so "yes" or an empty field is
    // false.
    return core::IsNumericText(t) && core::ParseNumber(t) != 0;
}

namespace {

constexpr char16_t QuoteStandIn = u'\u0007';
constexpr char16_t CrStandIn = u'\u000E';
constexpr char16_t LfStandIn = u'\u000F';
/// A text that holds a stand-in character itself keeps it as this mark followed by the
/// character's code + 0x40 ('G', 'N', 'O', 'P'), so that reading does not turn it into a
/// quote or a line break. Files without the mark read as they always did.
constexpr char16_t EscapeMark = u'\u0010';

bool isReserved(char16_t ch)
{
    return ch == QuoteStandIn || ch == CrStandIn || ch == LfStandIn || ch == EscapeMark;
}

struct Writing {
    bool quoted = false;
    bool escaped = false;
};

Writing writingOf(QStringView text)
{
    Writing w;
    // A leading quote forces quoting, so that a reader does not take the text for a quoted field.
    w.quoted = text.startsWith(u'"');
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u',' || c == u'\r' || c == u'\n')
            w.quoted = true;
        else if (isReserved(c))
            w.escaped = true;
    }
    return w;
}

void appendWritten(QString& out, QStringView text, Writing w)
{
    if (!w.quoted && !w.escaped) {
        out += text;
        return;
    }
    if (w.quoted)
        out += u'"';
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isReserved(c)) {
            out += EscapeMark;
            // Adding 0x40 moves each reserved character out of the reserved set, so the escaped
            // form contains none of them.
            out += QChar(char16_t(c + 0x40));
        } else if (w.quoted && c == u'"') {
            out += QuoteStandIn;
        } else if (w.quoted && c == u'\r') {
            out += CrStandIn;
        } else if (w.quoted && c == u'\n') {
            out += LfStandIn;
        } else {
            out += ch;
        }
    }
    if (w.quoted)
        out += u'"';
}

} // namespace

QString QuoteWorksheetText(const QString& text)
{
    const Writing w = writingOf(text);
    if (!w.quoted && !w.escaped)
        return text;
    QString written;
    written.reserve(text.size() + 4);
    appendWritten(written, text, w);
    return written;
}

void AppendWorksheetText(QString& line, QStringView text)
{
    appendWritten(line, text, writingOf(text));
}

void RestoreWorksheetText(QString& field)
{
    const char16_t* data = reinterpret_cast<const char16_t*>(field.constData());
    qsizetype i = 0;
    // A field with no reserved character is returned untouched, without a copy.
    while (i < field.size() && !isReserved(data[i]))
        ++i;
    if (i == field.size())
        return;
    QString restored = field.left(i);
    restored.reserve(field.size());
    for (; i < field.size(); ++i) {
        const char16_t ch = data[i];
        // A mark counts as an escape only when the next character, shifted back, is reserved. Any
        // other mark is kept as it stands.
        if (ch == EscapeMark && i + 1 < field.size() && isReserved(char16_t(data[i + 1] - 0x40))) {
            restored += QChar(char16_t(data[++i] - 0x40));
        } else if (ch == QuoteStandIn) {
            restored += u'"';
        } else if (ch == CrStandIn) {
            restored += u'\r';
        } else if (ch == LfStandIn) {
            restored += u'\n';
        } else {
            restored += QChar(ch);
        }
    }
    field = std::move(restored);
}

} // namespace files
