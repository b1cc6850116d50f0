/*
 * Writes a block of the sheet, columns c1..c2 and rows r1..r2, as worksheet text: settings records
 * first, then a "Data" section with one comma-joined line of cell texts per row, then a "Lines"
 * section for the ruled lines, closed by "LinesEnd". The line producers write to a LineSink, so
 * WorksheetLines (lines kept in a list) and WriteWorksheet (lines written to a file) get the same
 * sequence of lines. appendWorksheet clamps reversed bounds and then calls the settings and cell
 * writers in that fixed order.
 */
#include "files/WorksheetWriter.h"

#include "files/Fields.h"
#include "files/TextFile.h"
#include "platform/Window.h"
#include "state/App.h"

#include <QStringEncoder>
#include <QSysInfo>

#include <algorithm>

namespace files {

namespace {

// Boolean fields are stored as -1 for true and 0 for false.
QString flag(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

QString num(int value)
{
    return QString::number(value);
}

// The keyword is copied as given and the fields follow comma-separated, so keywords carry their
// own trailing comma: record(u"Size,", {"5","100"}) gives "Size,5,100", and an empty keyword gives
// only the joined fields.
QString record(QStringView keyword, std::initializer_list<QString> fields)
{
    QString line = keyword.toString();
    bool first = true;
    for (const QString& field : fields) {
        if (!first)
            line += u',';
        line += field;
        first = false;
    }
    return line;
}

/// Where the lines go: a list, or a file.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void add(const QString& line) = 0;
    // Returns the sink so that records can be chained with <<, as appendSettings does.
    LineSink& operator<<(const QString& line)
    {
        add(line);
        return *this;
    }
};

class ListSink : public LineSink {
public:
    // Holds the caller's list by reference, so the list must outlive the sink.
    explicit ListSink(QStringList& lines)
        : m_lines(lines)
    {
    }
    void add(const QString& line) override { m_lines.append(line); }

private:
    QStringList& m_lines;
};

/// UTF-16 LE with a byte-order mark and CR LF line ends, written in pieces.
class FileSink : public LineSink {
public:
    explicit FileSink(SafeFileWriter& file)
        : m_file(file)
    {
        // The byte-order mark is written once, at construction, before any line, so each file gets
        // exactly one FileSink.
        m_file.write(QByteArrayView("\xFF\xFE", 2));
    }
    void add(const QString& line) override
    {
        m_text += line;
        m_text += u"\r\n";
        // Lines are buffered and written once the buffer holds 128 Ki UTF-16 units (256 KiB).
        // Whatever remains after the last line must be written by an explicit flush.
        if (m_text.size() >= 128 * 1024)
            flush();
    }
    void flush()
    {
        // On a little-endian host the QString's UTF-16 storage already has the file's byte order,
        // so its bytes are written directly; on other hosts the text is encoded to UTF-16 LE
        // first.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            m_file.write(
                QByteArrayView(reinterpret_cast<const char*>(m_text.utf16()), m_text.size() * 2));
        else
            m_file.write(QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(m_text)));
        m_text.resize(0);
    }

private:
    SafeFileWriter& m_file;
    QString m_text;
};

void appendSettings(App& app, LineSink& lines, int c1, int c2, int r1, int r2)
{
    const core::Sheet& sheet = app.sheet;
    const platform::FontSpec& font = app.settings.gridFont;
    // Size is the whole sheet, while Area is the size of the written block: c1=2, c2=4, r1=1,
    // r2=10 gives "Area,3,10".
    lines << QStringLiteral("[Mavix],4.00")
          << record(u"Size,", {num(sheet.SheetCols), num(sheet.SheetRows)})
          << record(u"Area,", {num(c2 - c1 + 1), num(r2 - r1 + 1)})
          << record(u"Move,", {num(app.grid.col), num(app.grid.row)})
          << record(u"Font,",
                    {QuoteWorksheetText(font.name), num(sheet.FontSize), flag(font.bold),
                     flag(font.italic)});
    const core::CellBlock& area = sheet.PrintArea;
    // A print area is recorded only when its left column is positive.
    if (area.left > 0)
        lines << record(u"PrintArea,",
                        {num(area.left), num(area.top), num(area.right), num(area.bottom)});
    for (int c = c1; c <= c2; ++c) {
        const core::column_type& format = sheet.ColFormat[c];
        // Columns are numbered from 1 relative to c1. With c1=3, sheet column 3 is written as "C
        // 1,wid,shosu,comma,align", because the empty keyword leaves only the fields.
        lines << QStringLiteral("C ") + num(c - c1 + 1) + u','
                + record(
                     u"",
                     {num(format.wid), num(format.shosu), num(format.comma), num(format.align)});
    }
    lines << record(u"Top,", {num(sheet.HeadingRow)});
    const print::PageLayout& layout = app.pageLayout;
    // The last two fields of Offset are always written as 0.
    lines << record(u"Offset,",
                    {QuoteWorksheetText(layout.txtOfs1), QuoteWorksheetText(layout.txtOfs2),
                     QuoteWorksheetText(layout.txtOfs3), QuoteWorksheetText(layout.txtOfs4),
                     QuoteWorksheetText(layout.txtTop), flag(layout.chkGrid), QStringLiteral("0"),
                     QStringLiteral("0")});
    for (int k = 0; k < 6; ++k) {
        // A header with empty text is skipped together with its font. Each written header takes
        // two lines: the index and text, then the font record.
        if (layout.txtHdr[k].isEmpty())
            continue;
        const print::HeaderFont& hf = layout.hdrFont[k];
        lines << record(u"Header,", {num(k), QuoteWorksheetText(layout.txtHdr[k])})
              << record(u"",
                        {QuoteWorksheetText(hf.font.name), num(hf.font.size), flag(hf.font.bold),
                         flag(hf.font.italic), num(hf.color), flag(hf.underline),
                         QStringLiteral("0")});
    }
    lines << record(u"Gridline,", {flag(app.lineDialog.chkGrid)});
    const graph::GraphSettings& g = app.graph;
    lines << record(u"Ugraph,",
                    {num(g.rbGkind), num(g.rbBar), flag(g.ckMax), QuoteWorksheetText(g.edMax),
                     QuoteWorksheetText(g.edMin), QuoteWorksheetText(g.edRow1),
                     QuoteWorksheetText(g.edRow2), QuoteWorksheetText(g.edClms), num(g.cbXclm),
                     flag(g.ck3D), flag(g.ckLegend), flag(g.ckMarker)});
    for (const QString& row : sheet.PageBreaks)
        lines << QStringLiteral("NewPage,") + QuoteWorksheetText(row);
}

void appendHex(QString& line, std::uint8_t byte)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    line += QChar(digits[byte >> 4]);
    line += QChar(digits[byte & 15]);
}

void appendCellsAndLines(App& app, LineSink& lines, int c1, int c2, int r1, int r2)
{
    const core::Sheet& sheet = app.sheet;
    lines << QStringLiteral("Data");
    QString line;
    for (int r = r1; r <= r2; ++r) {
        line.resize(0);
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                line += u',';
            AppendWorksheetText(line, sheet.CellText[c][r]);
        }
        lines << line;
        // Pending events are processed after each row so the window stays responsive while a large
        // block is written.
        app.window().processEvents();
    }
    lines << QStringLiteral("Lines");
    for (int r = r1; r <= r2; ++r) {
        bool any = false;
        for (int c = c1; c <= c2 && !any; ++c)
            any = sheet.hasLines(c, r);
        // Rows without any ruled line are left out. A written row starts with its number relative
        // to r1, right-justified to 5 characters: r1=10 and r=12 give "    3".
        if (!any)
            continue;
        QString line = num(r - r1 + 1).rightJustified(5, u' ');
        for (int c = c1; c <= c2; ++c) {
            line += u',';
            // A cell without lines is written as "0". A cell with lines is written as 8 hex
            // digits, one byte for each of planes 1..4 in order.
            if (!sheet.hasLines(c, r)) {
                line += u'0';
                continue;
            }
            for (int plane = 1; plane <= 4; ++plane)
                appendHex(line, sheet.CellLines[plane][c][r]);
        }
        lines << line;
        app.window().processEvents();
    }
    lines << QStringLiteral("LinesEnd");
}

} // namespace

namespace {

void appendWorksheet(App& app, LineSink& lines, int c1, int c2, int r1, int r2)
{
    // Reversed bounds shrink to the single column c1 or the single row r1, so at least one cell is
    // always written.
    if (c2 < c1)
        c2 = c1;
    if (r2 < r1)
        r2 = r1;
    appendSettings(app, lines, c1, c2, r1, r2);
    appendCellsAndLines(app, lines, c1, c2, r1, r2);
}

} // namespace

QStringList WorksheetLines(App& app, int c1, int c2, int r1, int r2)
{
    QStringList lines;
    // This is only a capacity estimate; the list still grows if more lines are appended.
    lines.reserve(std::max(r2 - r1, 0) + 1 + 2 * (std::max(c2 - c1, 0) + 1) + 40);
    ListSink sink(lines);
    appendWorksheet(app, sink, c1, c2, r1, r2);
    return lines;
}

core::Result<core::Unit> WriteWorksheet(App& app, const QString& path, int c1, int c2, int r1,
                                        int r2)
{
    SafeFileWriter file(path);
    // When the file could not be opened, commit reports that failure as the result.
    if (!file.isOpen())
        return file.commit();
    FileSink sink(file);
    appendWorksheet(app, sink, c1, c2, r1, r2);
    // The buffered tail must be written before commit, or the last lines would be lost.
    sink.flush();
    return file.commit();
}

} // namespace files
