#include "files/Csv.h"

#include "core/Cells.h"
#include "files/MadeAhead.h"
#include "files/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <QStringEncoder>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace files {

namespace {

constexpr char16_t YenSign = u'\u00A5';

/// The block clamped to the sheet.
struct Block {
    int c1, c2, r1, r2;
};

Block clampBlock(const App& app, int c1, int c2, int r1, int r2)
{
    return Block{std::max(c1, 1), std::min(c2, core::MaxCols), std::max(r1, 1),
                 std::min(r2, app.sheet.SheetRows)};
}

/// Whether a field with this character is written in quotes.
bool needsQuote(char16_t ch)
{
    return ch <= u',' && (ch == u'"' || ch == u',' || ch == u'\r' || ch == u'\n');
}

/// A line being made. Its fields are short: a buffer that only grows, filled by plain
/// loops, costs less per field than a string's append.
class Line {
public:
    void clear() { m_size = 0; }
    qsizetype size() const { return m_size; }
    const char16_t* data() const { return m_chars.data(); }
    QStringView view() const { return QStringView(m_chars.data(), m_size); }
    /// n more characters at the end, for the caller to write.
    char16_t* extend(qsizetype n)
    {
        const std::size_t need = std::size_t(m_size + n);
        if (need > m_chars.size())
            m_chars.resize(std::max(need, 2 * m_chars.size()));
        char16_t* at = m_chars.data() + m_size;
        m_size += n;
        return at;
    }
    void truncate(qsizetype size) { m_size = size; }
    void append(QStringView text)
    {
        std::copy(text.utf16(), text.utf16() + text.size(), extend(text.size()));
    }
    void append(char16_t ch) { *extend(1) = ch; }

private:
    std::vector<char16_t> m_chars;
    qsizetype m_size = 0;
};

/// Appends the field, an apostrophe first when asked: quoted, with inner double quotes
/// doubled, when it holds a double quote, a comma or a line break.
void appendCsvField(Line& line, QStringView text, bool apostrophe = false)
{
    // Copied as it stands while looking for a character that needs the quotes.
    const qsizetype start = line.size();
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    char16_t* out = line.extend(n + (apostrophe ? 1 : 0));
    if (apostrophe)
        *out++ = u'\'';
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = in[i];
        quoted |= needsQuote(in[i]);
    }
    if (!quoted)
        return;
    line.truncate(start);
    line.append(u'"');
    if (apostrophe)
        line.append(u'\'');
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == u'"')
            line.append(u'"');
        line.append(in[i]);
    }
    line.append(u'"');
}

/// Appends the cell text as the formula export writes it: without its kind mark. A text
/// that would read back as something else (it begins with an apostrophe or "=", or spells
/// a number) keeps an apostrophe in front, so that the file reads back to the same cells.
void appendFormulaField(Line& line, const QString& text)
{
    if (text.isEmpty())
        return;
    const QStringView rest = QStringView(text).mid(1);
    if (text.front() == core::NumberMark)
        appendCsvField(line, rest);
    else if (text.front() != core::TextMark)
        appendCsvField(line, text);
    else
        appendCsvField(line, rest,
                       rest.startsWith(u'\'') || rest.startsWith(u'=')
                           || core::IsNumericText(rest));
}

/// The lines of a block of rows, made column by column: the texts of a column lie close
/// together in memory, those of a row do not. `ends` holds the end of each field of a line.
struct RowLines {
    static constexpr int Size = 256;
    struct Ends {
        std::array<qsizetype, core::MaxCols> at;
        int count = 0;
        void add(qsizetype end) { at[std::size_t(count++)] = end; }
    };
    int first = 0;
    int count = 0;
    std::array<Line, Size> lines;
    std::array<Ends, Size> ends;
    /// The lines one after another, each ended by CR LF, where join() made them so.
    Line joined;

    void start(int firstRow, int rows)
    {
        first = firstRow;
        count = rows;
        for (int j = 0; j < count; ++j) {
            lines[std::size_t(j)].clear();
            ends[std::size_t(j)].count = 0;
        }
        joined.clear();
    }
    void join()
    {
        for (int j = 0; j < count; ++j) {
            joined.append(lines[std::size_t(j)].view());
            joined.append(u'\r');
            joined.append(u'\n');
        }
    }
};

/// CSV rows; an empty line for a row whose cells are all empty.
void makeCsvLines(const App& app, sheet::DisplayTexts& shown, const Block& b, int filterIndex,
                  RowLines& rows)
{
    const core::Sheet& sheet = app.sheet;
    std::array<bool, RowLines::Size> any{};
    for (int c = b.c1; c <= b.c2; ++c)
        for (int j = 0; j < rows.count; ++j)
            any[std::size_t(j)] =
                any[std::size_t(j)] || !sheet.CellText[c][rows.first + j].isEmpty();
    for (int c = b.c1; c <= b.c2; ++c) {
        for (int j = 0; j < rows.count; ++j) {
            if (!any[std::size_t(j)])
                continue;
            Line& line = rows.lines[std::size_t(j)];
            const int r = rows.first + j;
            if (c > b.c1)
                line.append(u',');
            if (filterIndex == 3)
                appendCsvField(line, shown.at(c, r));
            else
                appendFormulaField(line, sheet.CellText[c][r]);
            rows.ends[std::size_t(j)].add(line.size());
        }
    }
}

/// The displayed text fitted to exactly wid units of the column.
QString txtField(const App& app, sheet::DisplayTexts& shown, int c, int r)
{
    const QString& text = shown.at(c, r);
    const core::column_type& format = app.sheet.ColFormat[c];
    const int unit = sheet::CharUnit(app, 1);
    if (unit <= 0)
        return text;
    const int limit = format.wid * unit;
    const int width = sheet::TextPixels(app, text);
    if (width < limit) {
        const QString blanks((limit - width) / unit, u' ');
        return format.align == 1 ? blanks + text : text + blanks;
    }
    if (width == limit)
        return text;
    qsizetype keep = sheet::CharsThatFit(app, text, limit);
    // Never split a surrogate pair.
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    const QString prefix = text.left(keep);
    if (sheet::TextPixels(app, prefix) == limit)
        return prefix;
    return prefix + u' ';
}

void makeTxtLines(const App& app, sheet::DisplayTexts& shown, const Block& b, RowLines& rows)
{
    for (int c = b.c1; c <= b.c2; ++c) {
        for (int j = 0; j < rows.count; ++j) {
            Line& line = rows.lines[std::size_t(j)];
            line.append(txtField(app, shown, c, rows.first + j));
            rows.ends[std::size_t(j)].add(line.size());
        }
    }
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
}

/// Windows-31J bytes of the text; the Yen sign takes the yen position 0x5C, characters
/// without a form there become "?". `lossless` tells whether nothing else was replaced.
QByteArray toAnsi(QStringView text, bool* lossless)
{
    if (isAscii(text)) {
        *lossless = true;
        return text.toLatin1();
    }
    QString mapped = text.toString();
    mapped.replace(QChar(YenSign), QChar(u'\\'));
    return EncodeAnsi(mapped, lossless);
}

/// Encodes the lines into the file as they come; remembers the first cell that ANSI
/// cannot hold.
class ExportText {
public:
    ExportText(bool unicode, SafeFileWriter& file)
        : m_unicode(unicode)
        , m_file(file)
    {
        if (m_unicode)
            m_file.write(QByteArrayView("\xFF\xFE", 2));
    }

    /// Adds the lines of a block, which in Unicode are joined already (RowLines::join);
    /// `separatorSize` characters part their fields.
    void addLines(const RowLines& rows, qsizetype separatorSize, int c1)
    {
        if (m_unicode) {
            if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
                m_file.write(QByteArrayView(reinterpret_cast<const char*>(rows.joined.data()),
                                            rows.joined.size() * 2));
            else
                m_file.write(
                    QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(rows.joined.view())));
            return;
        }
        for (int j = 0; j < rows.count; ++j)
            addAnsiLine(rows.lines[std::size_t(j)].view(), rows.ends[std::size_t(j)], separatorSize,
                        c1, rows.first + j);
    }

    void flush()
    {
        m_file.write(m_ansi);
        m_ansi.resize(0);
    }

    /// The name of the first cell that did not convert; empty when all did.
    QString lossyCell() const { return core::CellName(m_lossyCol, m_lossyRow); }

private:
    static constexpr qsizetype ChunkBytes = 128 * 1024;

    /// Adds the line of row r, its fields ending at `ends`.
    void addAnsiLine(QStringView line, const RowLines::Ends& ends, qsizetype separatorSize, int c1,
                     int r)
    {
        bool lossless = true;
        m_ansi += toAnsi(line, &lossless);
        m_ansi += "\r\n";
        if (m_ansi.size() >= ChunkBytes)
            flush();
        if (lossless || m_lossyCol > 0)
            return;
        qsizetype start = 0;
        for (int i = 0; i < ends.count; ++i) {
            const qsizetype end = ends.at[std::size_t(i)];
            bool ok = true;
            toAnsi(line.mid(start, end - start), &ok);
            if (!ok) {
                m_lossyCol = c1 + i;
                m_lossyRow = r;
                return;
            }
            start = end + separatorSize;
        }
    }

    bool m_unicode;
    SafeFileWriter& m_file;
    QByteArray m_ansi;
    int m_lossyCol = 0;
    int m_lossyRow = 0;
};

/// How the blocks of rows are made.
struct Making {
    /// A second thread makes two blocks in three meanwhile, with the same makeLines, which
    /// must then only read the cells; the caller makes the third and uses them all.
    bool inTwo = false;
    /// The block's lines are joined (RowLines::join) where they are made.
    bool joined = false;
};

/// Rows r1..r2 of the block, made by makeLines(rows) a block of rows at a time and handed to
/// `use` in their order.
template <typename MakeLines>
void forEachBlock(const Block& b, MakeLines makeLines,
                  const std::function<void(const RowLines&)>& use, Making making = {})
{
    const int blocks = b.r2 >= b.r1 ? (b.r2 - b.r1) / RowLines::Size + 1 : 0;
    const auto make = [&](RowLines& rows, int k) {
        const int first = b.r1 + k * RowLines::Size;
        rows.start(first, std::min(RowLines::Size, b.r2 - first + 1));
        makeLines(rows);
        if (making.joined)
            rows.join();
    };
    // Blocks 1, 2, 4, 5, 7, ... in the second thread; m counts them.
    const int theirs = making.inTwo ? blocks - (blocks + 2) / 3 : 0;
    const auto second = std::make_unique<MadeAhead<RowLines>>(
        theirs, [&](RowLines& rows, int m) { make(rows, m + m / 2 + 1); });
    auto own = std::make_unique<RowLines>();
    for (int k = 0; k < blocks; ++k) {
        const RowLines* rows = own.get();
        if (making.inTwo && k % 3 != 0)
            rows = &second->take(k - k / 3 - 1);
        else
            make(*own, k);
        use(*rows);
    }
}

template <typename MakeLines>
core::Result<core::Unit> writeRows(App& app, const QString& path, const Block& b,
                                   qsizetype separatorSize, MakeLines makeLines, bool inTwo = false)
{
    sheet::BusyGuard busy(app);
    SafeFileWriter file(path);
    if (!file.isOpen())
        return file.commit();
    ExportText text(app.SaveUnicode, file);
    forEachBlock(
        b, makeLines,
        [&](const RowLines& rows) {
            text.addLines(rows, separatorSize, b.c1);
            for (int j = 0; j < rows.count; ++j)
                app.window().processEvents();
        },
        Making{inTwo, app.SaveUnicode});
    text.flush();
    core::Result<core::Unit> written = file.commit();
    if (!written)
        return written;
    const QString cell = text.lossyCell();
    if (!cell.isEmpty()) {
        platform::Message warning;
        warning.icon = platform::Icon::Warning;
        warning.text = QStringLiteral("セル") + u'"' + cell + u'"'
            + QStringLiteral("などにANSIに変換できない文字があります．");
        app.dialogs().message(warning);
    }
    return written;
}

template <typename MakeLines> QStringList lines(const Block& b, MakeLines makeLines)
{
    QStringList lines;
    forEachBlock(b, makeLines, [&](const RowLines& rows) {
        for (int j = 0; j < rows.count; ++j)
            lines.append(rows.lines[std::size_t(j)].view().toString());
    });
    return lines;
}

} // namespace

QStringList CsvLines(const App& app, int c1, int c2, int filterIndex, int r1, int r2)
{
    const Block b = clampBlock(app, c1, c2, r1, r2);
    sheet::DisplayTexts shown(app);
    return lines(b, [&](RowLines& rows) { makeCsvLines(app, shown, b, filterIndex, rows); });
}

QStringList TxtLines(const App& app, int c1, int c2, int r1, int r2)
{
    const Block b = clampBlock(app, c1, c2, r1, r2);
    sheet::DisplayTexts shown(app);
    return lines(b, [&](RowLines& rows) { makeTxtLines(app, shown, b, rows); });
}

core::Result<core::Unit> WriteCsv(App& app, const QString& path, int c1, int c2, int filterIndex,
                                  int r1, int r2)
{
    const Block b = clampBlock(app, c1, c2, r1, r2);
    sheet::DisplayTexts shown(app);
    // The stored forms only read the cells, so two threads make them; display texts may
    // measure texts, which only this thread may do.
    return writeRows(
        app, path, b, 1, [&](RowLines& rows) { makeCsvLines(app, shown, b, filterIndex, rows); },
        filterIndex != 3);
}

core::Result<core::Unit> WriteTxt(App& app, const QString& path, int c1, int c2, int r1, int r2)
{
    const Block b = clampBlock(app, c1, c2, r1, r2);
    sheet::DisplayTexts shown(app);
    return writeRows(app, path, b, 0, [&](RowLines& rows) { makeTxtLines(app, shown, b, rows); });
}

} // namespace files
