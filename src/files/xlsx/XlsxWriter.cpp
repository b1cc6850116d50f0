#include "files/xlsx/XlsxWriter.h"

#include "calc/Evaluator.h"
#include "calc/RecalcSteps.h"
#include "core/Cells.h"
#include "files/TextFile.h"
#include "files/xlsx/XlsxFormulas.h"
#include "files/xlsx/XlsxHeaders.h"
#include "files/xlsx/XlsxStyles.h"
#include "files/xlsx/XlsxXml.h"
#include "files/xlsx/XlsxZip.h"
#include "graph/Graph.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/Lines.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <QCollator>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace files::xlsx {

namespace {

const char* const SheetName = "Sheet1";

/// The workbook's error value for an error mark of the evaluator.
const char* errorValue(int code)
{
    switch (code) {
    case calc::errDivision: return "#DIV/0!";
    case calc::errRange: return "#REF!";
    case calc::errComplex: return "#VALUE!";
    case calc::errNumber: return "#NUM!";
    default: return "#NAME?";
    }
}

/// The number format code of a column format: decimals, thousands separators, the Yen sign.
QByteArray numberFormatCode(const core::column_type& format)
{
    QByteArray code = format.comma == -1 || format.comma == -2 ? "#,##0" : "0";
    const int decimals = std::clamp(format.shosu, 0, 16);
    if (decimals > 0)
        code += '.' + QByteArray(decimals, '0');
    if (format.comma == -2)
        code.prepend("\"\xC2\xA5\""); // "¥"
    return code;
}

/// A growing byte buffer whose appends are inline copies: the worksheet part is written
/// a few bytes at a time, some forty bytes a cell. Pages it has not written to yet cost no
/// memory.
class ByteSink {
public:
    char* room(qsizetype n)
    {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_used + n));
        return m_bytes.data() + m_used;
    }
    void commit(const char* end) { m_used = end - m_bytes.constData(); }
    template <std::size_t N> void append(const char (&text)[N]) { append(text, N - 1); }
    void append(const char* text, qsizetype n)
    {
        std::memcpy(room(n), text, std::size_t(n));
        m_used += n;
    }
    void append(char ch)
    {
        *room(1) = ch;
        ++m_used;
    }
    void appendNumber(std::uint32_t n)
    {
        char* p = room(16);
        commit(std::to_chars(p, p + 16, n).ptr);
    }
    QByteArray take()
    {
        m_bytes.truncate(m_used);
        m_used = 0;
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

class Writer {
public:
    Writer(App& app, int c1, int c2, int r1, int r2)
        : m_app(app)
        , m_sheet(app.sheet)
        , m_c1(c1)
        , m_c2(c2)
        , m_r1(r1)
        , m_r2(r2)
        , m_collator(calc::detail::CriteriaCollator())
        , m_evaluator(app.sheet, m_collator)
    {
    }

    core::Result<core::Unit> write(const QString& path)
    {
        QTemporaryDir folder;
        if (!folder.isValid())
            return failure(folder.errorString());
        const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("book.xlsx")));
        const QByteArray tmp = QFile::encodeName(folder.path());
        lxw_workbook_options options{};
        // The library writes every part but the cells, which go into m_xml below.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmp.constData());
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book)
            return failure(QStringLiteral("workbook_new"));
        m_ws = workbook_add_worksheet(m_book, SheetName);
        columns();
        layout();
        cells();
        chart();
        const lxw_error closed = workbook_close(m_book);
        if (closed != LXW_NO_ERROR)
            return failure(QString::fromUtf8(lxw_strerror(closed)));
        QFile written(QFile::decodeName(file));
        if (!written.open(QIODevice::ReadOnly))
            return failure(written.errorString());
        const QByteArray bytes = written.readAll();
        // The library does not notice when its temporary files cannot be written (a full
        // disk): it then zips cut parts and reports success.
        if (!complete(bytes))
            return failure(QStringLiteral("ブックを作る一時ファイルを書き込めませんでした．"));
        std::optional<QByteArray> book = repack(bytes);
        if (!book)
            return failure(QStringLiteral("ブックが大きすぎます．"));
        return WriteFileSafely(path, *book);
    }

private:
    /// Whether every part of the written archive unpacks and each XML part ends by closing
    /// the element it begins with.
    static bool complete(const QByteArray& bytes)
    {
        ReadLimits limits;
        limits.maxTotalBytes = std::numeric_limits<std::int64_t>::max();
        ZipProblem problem;
        const std::unique_ptr<ZipArchive> zip = ZipArchive::openBytes(bytes, limits, problem);
        if (!zip)
            return false;
        for (const QString& name : zip->names()) {
            QByteArray head;
            QByteArray tail;
            const bool read = zip->stream(
                name, std::numeric_limits<std::int64_t>::max(),
                [&](QByteArrayView piece) {
                    if (head.size() < 512)
                        head += piece.first(std::min<qsizetype>(piece.size(), 512));
                    tail = (tail + piece.toByteArray()).right(64);
                    return true;
                },
                problem);
            if (!read)
                return false;
            if (!name.endsWith(u".xml") && !name.endsWith(u".rels"))
                continue;
            qsizetype start = 0;
            while ((start = head.indexOf('<', start)) >= 0
                   && (head.mid(start + 1, 1) == "?" || head.mid(start + 1, 1) == "!"))
                ++start;
            if (start < 0)
                return false;
            qsizetype end = start + 1;
            while (end < head.size() && !QByteArrayView(" \t\r\n/>").contains(head[end]))
                ++end;
            const QByteArray root = head.mid(start + 1, end - start - 1);
            const QByteArray last = tail.trimmed();
            if (!last.endsWith("</" + root + ">"))
                return false;
        }
        return true;
    }

    static core::Result<core::Unit> failure(const QString& detail)
    {
        return core::Error{core::ErrorCode::WriteFailed, 0, detail};
    }

    bool isText(int c, int r) const
    {
        if (!m_sheet.contains(c, r))
            return false;
        const QString& text = m_sheet.CellText[c][r];
        return !text.isEmpty() && (text[0] == QChar(core::TextMark) || text[0] == u'\'');
    }

    /// The format of a cell of column c: numbers carry the column's number format, texts
    /// its alignment; both carry the cell's borders. Equal formats are one object: the
    /// library looks a duplicate up afresh for every cell that uses it.
    lxw_format* format(int c, bool text, const std::array<std::uint8_t, 4>& lines)
    {
        const bool plain = lines == std::array<std::uint8_t, 4>{};
        lxw_format*& known = m_plainFormats[std::size_t(c)][text ? 1 : 0];
        if (plain && known)
            return known;
        lxw_format* f = newFormat(c, text, lines);
        if (plain)
            known = f;
        return f;
    }

    lxw_format* newFormat(int c, bool text, const std::array<std::uint8_t, 4>& lines)
    {
        const core::column_type& col = m_sheet.ColFormat[c];
        const QByteArray code = numberFormatCode(col);
        qsizetype codeId = m_codes.indexOf(code);
        if (codeId < 0) {
            codeId = m_codes.size();
            m_codes.append(code);
        }
        // Numbers stand right whatever the column says; texts follow its alignment.
        const int align = text ? col.align : col.align == 1 ? 1 : 0;
        std::uint64_t key = std::uint64_t(codeId) << 34 | std::uint64_t(align & 3) << 32;
        for (std::size_t p = 0; p < 4; ++p)
            key |= std::uint64_t(print::LineCodeDraws(lines[p]) ? lines[p] : 0) << (8 * p);
        const auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, code.constData());
        if (align == 1)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align == 2)
            format_set_align(f, LXW_ALIGN_CENTER);
        using SetStyle = void (*)(lxw_format*, uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        static constexpr SetStyle styles[] = {format_set_left, format_set_right, format_set_top,
                                              format_set_bottom};
        static constexpr SetColor colors[] = {format_set_left_color, format_set_right_color,
                                              format_set_top_color, format_set_bottom_color};
        static constexpr std::uint8_t borders[] = {
            LXW_BORDER_NONE,   LXW_BORDER_THIN,   LXW_BORDER_MEDIUM,   LXW_BORDER_THICK,
            LXW_BORDER_DASHED, LXW_BORDER_DOTTED, LXW_BORDER_DASH_DOT, LXW_BORDER_DASH_DOT_DOT};
        for (std::size_t p = 0; p < 4; ++p) {
            if (!print::LineCodeDraws(lines[p]))
                continue;
            styles[p](f, borders[print::LineCodeStyle(lines[p])]);
            colors[p](f, print::LinePalette[std::size_t(print::LineCodeColor(lines[p]))]);
        }
        m_formats.emplace(key, f);
        return f;
    }

    void columns()
    {
        // The whole sheet keeps the formats of its empty columns too; a block only its own.
        const int last = m_c1 == 1 ? core::MaxCols : m_c2;
        for (int c = m_c1; c <= last; ++c) {
            // What the column gives a cell typed there later: its text format.
            const lxw_col_t out = lxw_col_t(c - m_c1);
            worksheet_set_column(m_ws, out, out, std::clamp(m_sheet.ColFormat[c].wid, 1, 255),
                                 format(c, true, {}));
        }
    }

    void cells()
    {
        ToExcelOptions options;
        options.sheetRows = m_sheet.SheetRows;
        options.colShift = 1 - m_c1;
        options.rowShift = 1 - m_r1;
        options.isText = [this](int c, int r) { return isText(c, r); };
        // Room for the part's beginning, which the library writes only when it closes; the
        // pages reserved for the rows count only once they are written.
        m_out.room(PrefixRoom + qsizetype(m_r2 - m_r1 + 1) * (m_c2 - m_c1 + 1) * 64);
        m_out.commit(m_out.room(0) + PrefixRoom);
        for (int r = m_r1; r <= m_r2; ++r) {
            if ((r - m_r1) % 100 == 99)
                m_app.window().processEvents();
            for (int c = m_c1; c <= m_c2; ++c) {
                const lxw_row_t row = lxw_row_t(r - m_r1);
                const lxw_col_t col = lxw_col_t(c - m_c1);
                const QString& text = m_sheet.CellText[c][r];
                std::array<std::uint8_t, 4> lines{};
                for (std::size_t p = 0; p < 4; ++p)
                    lines[p] = m_sheet.CellLines[p + 1][c][r];
                if (text.isEmpty()) {
                    if (lines != std::array<std::uint8_t, 4>{})
                        blank(row, col, format(c, true, lines));
                    continue;
                }
                const QChar mark = text[0];
                if (mark == QChar(core::NumberMark)) {
                    const double value = core::NumericValue(text);
                    if (std::isfinite(value))
                        number(row, col, value, QStringView(text).mid(1), format(c, false, lines));
                    else // beyond doubles: as typed
                        string(row, col, text, QStringView(text).mid(1), format(c, true, lines));
                } else if (mark == u'=') {
                    formula(c, r, row, col, options, format(c, false, lines));
                } else {
                    string(row, col, text, core::WithoutLeadingMark(text), format(c, true, lines));
                }
            }
        }
        if (m_openRow > 0)
            m_out.append("</row>");
        m_xml = m_out.take();
    }

    /// Begins a cell element: "<c r="B7" s="3"", and its row's element when it is the row's
    /// first cell. The library writes its cells the same way.
    void begin(lxw_row_t row, lxw_col_t col, lxw_format* f)
    {
        const std::uint32_t r = row + 1;
        if (r != m_openRow) {
            if (m_openRow > 0)
                m_out.append("</row>");
            m_rowDigits =
                int(std::to_chars(m_rowText, m_rowText + sizeof m_rowText, r).ptr - m_rowText);
            m_out.append("<row r=\"");
            m_out.append(m_rowText, m_rowDigits);
            m_out.append("\">");
            m_openRow = r;
        }
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstCol = std::min(m_firstCol, col);
        m_lastCol = std::max(m_lastCol, col);
        m_out.append("<c r=\"");
        m_out.append(char('A' + col)); // at most 26 columns
        m_out.append(m_rowText, m_rowDigits);
        m_out.append('"');
        if (const int32_t style = lxw_format_get_xf_index(f); style > 0) {
            m_out.append(" s=\"");
            m_out.appendNumber(std::uint32_t(style));
            m_out.append('"');
        }
    }

    /// The shortest text that reads back as the same double.
    void appendDouble(double value)
    {
        char* p = m_out.room(32);
        // Whole numbers as integers: the same value, with a cheaper conversion.
        if (value == std::trunc(value) && std::abs(value) < 1e15
            && !(value == 0 && std::signbit(value)))
            m_out.commit(std::to_chars(p, p + 32, std::int64_t(value)).ptr);
        else
            m_out.commit(std::to_chars(p, p + 32, value).ptr);
    }

    void blank(lxw_row_t row, lxw_col_t col, lxw_format* f)
    {
        begin(row, col, f);
        m_out.append("/>");
    }

    void number(lxw_row_t row, lxw_col_t col, double value, lxw_format* f)
    {
        number(row, col, value, {}, f);
    }

    /// A number, written as typed when that is a plain decimal that reads as the same
    /// double (no conversion back from the double).
    void number(lxw_row_t row, lxw_col_t col, double value, QStringView typed, lxw_format* f)
    {
        begin(row, col, f);
        m_out.append("><v>");
        if (!appendTyped(typed, value))
            appendDouble(value);
        m_out.append("</v></c>");
    }

    bool appendTyped(QStringView typed, double value)
    {
        // "-12.5", "0.25", "300": no sign but the minus, no leading zero, no exponent.
        const qsizetype n = typed.size();
        if (n == 0 || n > 24)
            return false;
        char bytes[24];
        qsizetype i = 0;
        if (typed[0] == u'-')
            bytes[i++] = '-';
        const qsizetype first = i;
        bool point = false;
        for (; i < n; ++i) {
            const char16_t ch = typed[i].unicode();
            if (ch == u'.' && !point && i > first && i + 1 < n)
                point = true;
            else if (ch < u'0' || ch > u'9')
                return false;
            bytes[i] = char(ch);
        }
        if (i == first || (bytes[first] == '0' && n > first + 1 && bytes[first + 1] != '.'))
            return false;
        double parsed = 0;
        const auto result = std::from_chars(bytes, bytes + n, parsed);
        if (result.ec != std::errc() || result.ptr != bytes + n || parsed != value
            || std::signbit(parsed) != std::signbit(value))
            return false;
        m_out.append(bytes, n);
        return true;
    }

    /// A text cell refers to the workbook's table of shared strings, where each text stands
    /// once: far shorter than texts written in every cell, for repeated texts above all.
    void string(lxw_row_t row, lxw_col_t col, const QString& cell, QStringView text, lxw_format* f)
    {
        text = text.left(32767);
        if (text.isEmpty()) { // the library keeps only the format of an empty text
            blank(row, col, f);
            return;
        }
        const auto [found, added] =
            m_stringIndex.try_emplace(text, std::uint32_t(m_strings.size()));
        if (added) {
            m_strings.push_back(text);
            m_stringCells.push_back(cell); // keeps the text's characters whatever the cell does
        }
        ++m_stringCount;
        begin(row, col, f);
        m_out.append(" t=\"s\"><v>");
        m_out.appendNumber(found->second);
        m_out.append("</v></c>");
    }

    /// The shared strings part.
    QByteArray sharedStrings()
    {
        ByteSink out;
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "count=\"");
        out.appendNumber(m_stringCount);
        out.append("\" uniqueCount=\"");
        out.appendNumber(std::uint32_t(m_strings.size()));
        out.append("\">");
        const auto spacing = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\n'; };
        for (QStringView text : m_strings) {
            if (spacing(text.front()) || spacing(text.back()))
                out.append("<si><t xml:space=\"preserve\">");
            else
                out.append("<si><t>");
            appendEscaped(out, text, true);
            out.append("</t></si>");
        }
        out.append("</sst>");
        return out.take();
    }

    /// UTF-8 of the text with the XML's special characters as references and, in texts,
    /// control characters (and the two non-characters XML forbids) as _xHHHH_ escapes, and
    /// the underscore that would begin one as _x005F_.
    static void appendEscaped(ByteSink& sink, QStringView text, bool controls)
    {
        char* out = sink.room(text.size() * 7);
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        const auto escape = [&out](char16_t code) {
            static const char hex[] = "0123456789ABCDEF";
            *out++ = '_';
            *out++ = 'x';
            for (int shift = 12; shift >= 0; shift -= 4)
                *out++ = hex[(code >> shift) & 0xF];
            *out++ = '_';
        };
        while (p < end) {
            const char16_t ch = *p++;
            if (ch >= 0x80) {
                if (ch < 0x800) {
                    *out++ = char(0xC0 | (ch >> 6));
                    *out++ = char(0x80 | (ch & 0x3F));
                    continue;
                }
                char32_t code = ch;
                if (QChar::isHighSurrogate(ch) && p < end && QChar::isLowSurrogate(*p)) {
                    code = QChar::surrogateToUcs4(ch, *p++);
                    *out++ = char(0xF0 | (code >> 18));
                    *out++ = char(0x80 | ((code >> 12) & 0x3F));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                    continue;
                }
                if (QChar::isSurrogate(ch))
                    code = 0xFFFD; // a lone half, as Qt's encoder writes it
                else if (controls && (ch == 0xFFFE || ch == 0xFFFF)) {
                    escape(ch);
                    continue;
                }
                *out++ = char(0xE0 | (code >> 12));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
                continue;
            }
            switch (ch) {
            case u'&': out = std::copy_n("&amp;", 5, out); break;
            case u'<': out = std::copy_n("&lt;", 4, out); break;
            case u'>': out = std::copy_n("&gt;", 4, out); break;
            case u'_':
                if (controls && IsEscapeAt(text, p - 1 - text.utf16()))
                    escape(ch);
                else
                    *out++ = '_';
                break;
            default:
                if (controls && ch < 0x20 && ch != u'\t' && ch != u'\n')
                    escape(ch);
                else
                    *out++ = char(ch);
            }
        }
        sink.commit(out);
    }

    void formula(int c, int r, lxw_row_t row, lxw_col_t col, const ToExcelOptions& options,
                 lxw_format* f)
    {
        const QString& text = m_sheet.CellText[c][r];
        int error = calc::errNone;
        if (m_sheet.CellKind[c][r] == core::kindPending)
            error = m_evaluator.EvaluateFormula(text).error;
        // Only a division by zero is the same error there; the other marks come from
        // limits of this evaluator.
        std::optional<QString> excel;
        if (error == calc::errNone || error == calc::errDivision)
            excel = FormulaToExcel(text, options);
        if (error != calc::errNone) {
            const char* value = errorValue(error);
            begin(row, col, f);
            m_out.append(" t=\"str\"><f>");
            if (excel)
                appendEscaped(m_out, *excel, false);
            else
                m_out.append(value, qsizetype(std::strlen(value)));
            m_out.append("</f><v>");
            m_out.append(value, qsizetype(std::strlen(value)));
            m_out.append("</v></c>");
            return;
        }
        const double value = m_sheet.CellValue[c][r];
        if (!excel) { // not expressible there: its result
            number(row, col, std::isfinite(value) ? value : 0, f);
            return;
        }
        begin(row, col, f);
        m_out.append("><f>");
        appendEscaped(m_out, *excel, false);
        m_out.append("</f><v>");
        appendDouble(std::isfinite(value) ? value : 0);
        m_out.append("</v></c>");
    }

    /// The library's archive with the cells put into its worksheet, packed anew.
    std::optional<QByteArray> repack(const QByteArray& bytes)
    {
        ReadLimits limits;
        ZipProblem problem;
        const std::unique_ptr<ZipArchive> zip = ZipArchive::openBytes(bytes, limits, problem);
        if (!zip)
            return std::nullopt;
        ZipWriter out;
        for (const QString& name : zip->names()) {
            std::optional<QByteArray> part = zip->read(name, limits.maxPartBytes, problem);
            if (!part)
                return std::nullopt;
            if (name == u"xl/worksheets/sheet1.xml") {
                const std::optional<QByteArrayView> sheet = withCells(*part);
                if (!sheet || !out.add(name.toUtf8(), *sheet))
                    return std::nullopt;
                m_xml = QByteArray();
                continue;
            }
            if (!m_strings.empty() && name == u"[Content_Types].xml")
                *part = insertBefore(*part, "</Types>",
                                     "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\""
                                     "application/vnd.openxmlformats-officedocument.spreadsheetml."
                                     "sharedStrings+xml\"/>");
            else if (!m_strings.empty() && name == u"xl/_rels/workbook.xml.rels")
                *part = insertBefore(*part, "</Relationships>",
                                     "<Relationship Id=\"" + freeId(*part)
                                         + "\" Type=\"http://schemas.openxmlformats.org/"
                                           "officeDocument/2006/relationships/sharedStrings\" "
                                           "Target=\"sharedStrings.xml\"/>");
            if (part->isEmpty() || !out.add(name.toUtf8(), *part))
                return std::nullopt;
        }
        if (!m_strings.empty() && !out.add("xl/sharedStrings.xml", sharedStrings()))
            return std::nullopt;
        return out.finish();
    }

    /// The part with `addition` before its last `end`; empty when it has none.
    static QByteArray insertBefore(const QByteArray& part, const QByteArray& end,
                                   const QByteArray& addition)
    {
        const qsizetype at = part.lastIndexOf(end);
        return at < 0 ? QByteArray() : part.left(at) + addition + part.mid(at);
    }

    /// A relationship id that the relationships part does not use yet.
    static QByteArray freeId(const QByteArray& rels)
    {
        for (int n = 1;; ++n) {
            const QByteArray id = "rId" + QByteArray::number(n);
            if (!rels.contains("\"" + id + '"'))
                return id;
        }
    }

    /// The library's worksheet part (written without cells) around the cells: its
    /// dimension (the columns given formats) widened by the cells, its sheetData element
    /// made whole, the beginning put into the room left before the rows.
    std::optional<QByteArrayView> withCells(const QByteArray& part)
    {
        static const QByteArray dimensionStart = "<dimension ref=\"";
        static const QByteArray noCells = "<sheetData/>";
        const qsizetype dimension = part.indexOf(dimensionStart);
        const qsizetype from = dimension + dimensionStart.size();
        const qsizetype to = dimension < 0 ? -1 : part.indexOf('"', from);
        const qsizetype cells = part.indexOf(noCells);
        if (dimension < 0 || to < 0 || cells < to)
            return std::nullopt;
        for (const QByteArray& corner : part.mid(from, to - from).split(':')) {
            std::uint32_t col = 0;
            std::uint32_t row = 0;
            qsizetype i = 0;
            for (; i < corner.size() && corner[i] >= 'A' && corner[i] <= 'Z' && col < 1000; ++i)
                col = col * 26 + std::uint32_t(corner[i] - 'A' + 1);
            for (; i < corner.size() && corner[i] >= '0' && corner[i] <= '9' && row < 1 << 24; ++i)
                row = row * 10 + std::uint32_t(corner[i] - '0');
            if (i != corner.size() || col < 1 || row < 1)
                return std::nullopt;
            m_firstRow = std::min(m_firstRow, lxw_row_t(row - 1));
            m_lastRow = std::max(m_lastRow, lxw_row_t(row - 1));
            m_firstCol = std::min(m_firstCol, lxw_col_t(col - 1));
            m_lastCol = std::max(m_lastCol, lxw_col_t(col - 1));
        }
        if (m_lastCol >= core::MaxCols)
            return std::nullopt;
        const auto cellName = [](lxw_row_t row, lxw_col_t col) {
            return char('A' + col) + QByteArray::number(row + 1);
        };
        QByteArray head = part.left(from) + cellName(m_firstRow, m_firstCol);
        if (m_firstRow != m_lastRow || m_firstCol != m_lastCol)
            head += ':' + cellName(m_lastRow, m_lastCol);
        head += part.mid(to, cells - to);
        head += m_openRow > 0 ? QByteArray("<sheetData>") : noCells;
        const QByteArray tail = (m_openRow > 0 ? QByteArray("</sheetData>") : QByteArray())
            + part.mid(cells + noCells.size());
        const bool fits = head.size() <= PrefixRoom;
        const qsizetype start = fits ? PrefixRoom - head.size() : 0;
        if (fits)
            std::copy(head.begin(), head.end(), m_xml.data() + start);
        else
            m_xml = head.append(QByteArrayView(m_xml).sliced(PrefixRoom));
        m_xml.append(tail);
        return QByteArrayView(m_xml).sliced(start);
    }

    /// A row of the block as the workbook's 0-based row, if it lies in the block.
    std::optional<lxw_row_t> rowOf(int r) const
    {
        if (r < m_r1 || r > m_r2)
            return std::nullopt;
        return lxw_row_t(r - m_r1);
    }

    void layout()
    {
        const print::PageLayout& page = m_app.pageLayout;
        const auto inches = [](const QString& mm) {
            return std::clamp(mm.trimmed().toInt(), 0, 1000) / 25.4;
        };
        worksheet_set_margins(m_ws, inches(page.txtOfs3), inches(page.txtOfs4),
                              inches(page.txtOfs1), inches(page.txtOfs2));
        const auto box = [&page](std::size_t k) {
            const print::HeaderFont& font = page.hdrFont[k];
            HeaderBox b;
            b.text = page.txtHdr[k];
            b.fontName = font.font.name;
            b.fontSize = font.font.size;
            b.bold = font.font.bold;
            b.italic = font.font.italic;
            b.underline = font.underline;
            const std::uint32_t bgr = std::uint32_t(font.color) & 0xFFFFFF;
            if (bgr != 0)
                b.color = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
            return b;
        };
        sheet::DisplayTexts displays(m_app);
        const auto cellText = [this, &displays](int c, int r) {
            return m_sheet.contains(c, r) ? displays.at(c, r) : QString();
        };
        // Shorter when the library refuses the length (it may count bytes).
        for (int limit : {255, 120, 80}) {
            const QString header = HeaderFooterCodes({box(0), box(1), box(2)}, cellText, limit);
            if (header.isEmpty()
                || worksheet_set_header(m_ws, header.toUtf8().constData()) == LXW_NO_ERROR)
                break;
        }
        for (int limit : {255, 120, 80}) {
            const QString footer = HeaderFooterCodes({box(3), box(4), box(5)}, cellText, limit);
            if (footer.isEmpty()
                || worksheet_set_footer(m_ws, footer.toUtf8().constData()) == LXW_NO_ERROR)
                break;
        }
        // A4, as the program prints; the page setup (with the first page number) is
        // written only once something of it is set.
        worksheet_set_paper(m_ws, 9);
        bool ok = false;
        const int first = page.txtTop.trimmed().toInt(&ok);
        if (ok && first >= 0)
            worksheet_set_start_page(m_ws, uint16_t(std::min(first, 10000)));
        // The library only adds grid lines to those it shows by default.
        worksheet_gridlines(m_ws, LXW_HIDE_ALL_GRIDLINES);
        worksheet_gridlines(m_ws,
                            (m_app.lineDialog.chkGrid ? LXW_SHOW_SCREEN_GRIDLINES : 0)
                                | (page.chkGrid ? LXW_SHOW_PRINT_GRIDLINES : 0));
        const core::CellBlock& area = m_sheet.PrintArea;
        if (!area.isEmpty()) {
            const int left = std::max(area.left, m_c1);
            const int right = std::min(area.right, m_c2);
            const int top = std::max(area.top, m_r1);
            const int bottom = std::min(area.bottom, m_r2);
            if (left <= right && top <= bottom)
                worksheet_print_area(m_ws, lxw_row_t(top - m_r1), lxw_col_t(left - m_c1),
                                     lxw_row_t(bottom - m_r1), lxw_col_t(right - m_c1));
        }
        // A break before row R is one after the row above it; the list ends with a 0.
        std::vector<lxw_row_t> breaks;
        for (const QString& entry : m_sheet.PageBreaks) {
            const int r = entry.toInt();
            if (r > m_r1 && r <= m_r2 && breaks.size() < 1023)
                breaks.push_back(lxw_row_t(r - m_r1));
        }
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        if (!breaks.empty()) {
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(m_ws, breaks.data());
        }
        if (const auto heading = rowOf(m_sheet.HeadingRow); heading && m_sheet.HeadingRow > 0)
            worksheet_freeze_panes(m_ws, *heading + 1, 0);
        const core::GridState& grid = m_app.grid;
        if (const auto row = rowOf(grid.row); row && grid.col >= m_c1 && grid.col <= m_c2)
            worksheet_set_selection(m_ws, *row, lxw_col_t(grid.col - m_c1), *row,
                                    lxw_col_t(grid.col - m_c1));
    }

    /// "=Sheet1!$C$2:$C$9" for column c, rows r1..r2 of the sheet.
    QByteArray range(int c, int r1, int r2) const
    {
        const QString col = u'$' + ColumnLetters(c - m_c1 + 1);
        return (QStringLiteral("=") + QString::fromLatin1(SheetName) + u'!' + col + u'$'
                + QString::number(r1 - m_r1 + 1) + u':' + col + u'$'
                + QString::number(r2 - m_r1 + 1))
            .toUtf8();
    }

    void chart()
    {
        graph::GraphSettings settings = m_app.graph;
        if (settings.edClms.isEmpty() || graph::CheckGraphSettings(settings, m_sheet.SheetRows))
            return;
        const int r1 = graph::RowValue(settings.edRow1);
        const int r2 = graph::RowValue(settings.edRow2);
        if (r1 < m_r1 || r2 > m_r2)
            return;
        for (QChar letter : settings.edClms)
            if (letter.unicode() - u'A' + 1 < m_c1 || letter.unicode() - u'A' + 1 > m_c2)
                return;
        const graph::ChartModel model = graph::BuildChartModel(m_app);
        static constexpr std::uint8_t bars[] = {LXW_CHART_COLUMN, LXW_CHART_COLUMN,
                                                LXW_CHART_COLUMN_STACKED,
                                                LXW_CHART_COLUMN_STACKED_PERCENT};
        static constexpr std::uint8_t sideways[] = {
            LXW_CHART_BAR, LXW_CHART_BAR, LXW_CHART_BAR_STACKED, LXW_CHART_BAR_STACKED_PERCENT};
        const int layout = std::clamp(settings.rbBar, 0, 3);
        std::uint8_t type = LXW_CHART_LINE;
        switch (model.kind) {
        case graph::ChartKind::Line: type = LXW_CHART_LINE; break;
        case graph::ChartKind::Scatter: type = LXW_CHART_SCATTER; break;
        case graph::ChartKind::Bar: type = bars[layout]; break;
        case graph::ChartKind::Pie: type = LXW_CHART_PIE; break;
        case graph::ChartKind::Area: type = LXW_CHART_AREA; break;
        case graph::ChartKind::HorizontalBar: type = sideways[layout]; break;
        }
        lxw_chart* chart = workbook_add_chart(m_book, type);
        const int labels = settings.cbXclm >= 1 && settings.cbXclm <= core::MaxCols
                && settings.cbXclm >= m_c1 && settings.cbXclm <= m_c2
            ? settings.cbXclm
            : 0;
        const QByteArray categories = labels > 0 ? range(labels, r1, r2) : QByteArray();
        const QString letters =
            model.kind == graph::ChartKind::Pie ? settings.edClms.left(1) : settings.edClms;
        for (qsizetype i = 0; i < letters.size(); ++i) {
            const int c = letters[i].unicode() - u'A' + 1;
            lxw_chart_series* series = chart_add_series(
                chart, labels > 0 ? categories.constData() : nullptr, range(c, r1, r2).constData());
            if (std::size_t(i) < model.series.size())
                chart_series_set_name(series,
                                      model.series[std::size_t(i)].title.toUtf8().constData());
            if (model.kind == graph::ChartKind::Line)
                chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
            if (model.marks) {
                chart_series_set_labels(series);
                if (model.kind == graph::ChartKind::Pie) {
                    chart_series_set_labels_options(series, LXW_FALSE, LXW_TRUE, LXW_FALSE);
                    chart_series_set_labels_percentage(series);
                }
            }
        }
        if (model.kind == graph::ChartKind::Bar || model.kind == graph::ChartKind::HorizontalBar) {
            if (layout == 0)
                chart_set_series_overlap(chart, 100); // behind one another
        }
        // A horizontal bar chart's value axis is its x axis; its first row stands on top.
        const bool sidewaysBars = model.kind == graph::ChartKind::HorizontalBar;
        if (sidewaysBars)
            chart_axis_set_reverse(chart->y_axis);
        if (!model.autoAxis && model.kind != graph::ChartKind::Pie) {
            lxw_chart_axis* values = sidewaysBars ? chart->x_axis : chart->y_axis;
            chart_axis_set_min(values, model.axisMin);
            chart_axis_set_max(values, model.axisMax);
        }
        if (model.title.text.isEmpty())
            chart_title_off(chart);
        else
            chart_title_set_name(chart, model.title.text.toUtf8().constData());
        if (!model.legend)
            chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        worksheet_insert_chart(m_ws, 0, lxw_col_t(m_c2 - m_c1 + 2), chart);
    }

    App& m_app;
    const core::Sheet& m_sheet;
    int m_c1;
    int m_c2;
    int m_r1;
    int m_r2;
    QCollator m_collator;
    calc::Evaluator m_evaluator;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_ws = nullptr;
    std::unordered_map<std::uint64_t, lxw_format*> m_formats;
    QList<QByteArray> m_codes; // number format codes by their id in the formats' keys
    /// The worksheet part: room for its beginning, then the rows.
    ByteSink m_out;
    QByteArray m_xml;
    /// The shared strings in the order of their indexes, each viewing the characters of a
    /// cell text kept here.
    std::vector<QStringView> m_strings;
    std::vector<QString> m_stringCells;
    struct ViewHash {
        std::size_t operator()(QStringView text) const { return qHash(text, 0); }
    };
    std::unordered_map<QStringView, std::uint32_t, ViewHash> m_stringIndex;
    std::uint32_t m_stringCount = 0; // the text cells
    /// The formats of cells without lines, by column: numbers, texts.
    std::array<std::array<lxw_format*, 2>, core::MaxCols + 1> m_plainFormats{};
    static constexpr qsizetype PrefixRoom = 1 << 16;
    std::uint32_t m_openRow = 0; // the row whose element is open, 1-based; 0 before any
    char m_rowText[16] = {};     // the open row's number
    int m_rowDigits = 0;
    lxw_row_t m_firstRow = std::numeric_limits<lxw_row_t>::max();
    lxw_row_t m_lastRow = 0;
    lxw_col_t m_firstCol = std::numeric_limits<lxw_col_t>::max();
    lxw_col_t m_lastCol = 0;
};

} // namespace

core::Result<core::Unit> WriteWorkbook(App& app, const QString& path, int c1, int c2, int r1,
                                       int r2)
{
    // An empty sheet is saved as its first cell, as the worksheet writer does.
    c1 = std::clamp(c1, 1, core::MaxCols);
    r1 = std::clamp(r1, 1, app.sheet.SheetRows);
    c2 = std::clamp(c2, c1, core::MaxCols);
    r2 = std::clamp(r2, r1, app.sheet.SheetRows);
    return Writer(app, c1, c2, r1, r2).write(path);
}

} // namespace files::xlsx
