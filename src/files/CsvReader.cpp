#include "files/Csv.h"
#include "files/OpenSteps.h"

#include "calc/Recalc.h"
#include "core/Cells.h"
#include "core/NumberFormat.h"
#include "edit/Entry.h"
#include "edit/Undo.h"
#include "files/Access.h"
#include "files/Fields.h"
#include "files/FileCommands.h"
#include "files/MadeAhead.h"
#include "files/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "print/PrintArea.h"
#include "settings/RecentFiles.h"
#include "sheet/Busy.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "state/App.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

namespace {

/// Column widths are kept inside the range the column format allows.
constexpr int MaxColumnWidth = 255;

/// The length of the value shown with thousands separators and no decimals; 0 when only
/// formatting it tells.
int groupedLength(double value)
{
    // Below 10^15 the value rounds half away from zero to a whole number of its own.
    const double whole = std::round(std::abs(value));
    if (!(whole < 1e15))
        return 0;
    int digits = 1;
    for (auto n = std::uint64_t(whole); n >= 10; n /= 10)
        ++digits;
    return (value < 0 && whole != 0 ? 1 : 0) + digits + (digits - 1) / 3;
}

bool isPrintableAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7F; });
}

/// The width of a field in whole units. A field is as wide as it stands, and a number as
/// wide as it will be shown at least: thousands separators must not cut 9800 to "9,80". Where
/// both are printable ASCII (the grouped form always is) and the measure counts such
/// characters, their lengths tell without measuring.
int unitsOf(const App& app, QStringView field, const QString& text, double value, int unit,
            QString& scratch)
{
    const bool grouped = text[0] == core::NumberMark && std::abs(value) >= 999.5;
    if (isPrintableAscii(field)) {
        const int groupedChars = grouped ? groupedLength(value) : 0;
        const int px = grouped && groupedChars == 0
            ? -1
            : app.measure().asciiPixels(std::max<qsizetype>(field.size(), groupedChars));
        if (px >= 0)
            return (px + unit - 1) / unit;
    }
    // The measure only reads the text: a view of the field needs no copy.
    int px = sheet::TextPixels(app, QString::fromRawData(field.data(), field.size()));
    if (grouped && core::FormatNumberInto(value, core::NumberFormat{1, 0, u'n'}, scratch))
        px = std::max(px, sheet::TextPixels(app, scratch));
    return (px + unit - 1) / unit;
}

/// Writes the mark and then the text into out; returns the length written.
qsizetype writeMarked(char16_t mark, QStringView text, QChar* out)
{
    out[0] = QChar(mark);
    std::copy(text.begin(), text.end(), out + 1);
    return text.size() + 1;
}

/// Writes the stored form of a non-empty imported field into out, which has room for
/// field.size() + 1 characters; returns its length. A field stored as a number leaves its
/// value in `value`.
qsizetype storeCellText(QStringView field, QChar* out, double& value)
{
    if (field[0] == u'\'') {
        if (core::IsNumericText(field.mid(1))) {
            std::copy(field.begin(), field.end(), out);
            return field.size();
        }
        return writeMarked(core::TextMark, field.mid(1), out);
    }
    if (field[0] == u'=') {
        edit::NormalizeFormulaInto(field, out);
        return field.size();
    }
    return writeMarked(core::NumericTextValue(field, value) ? core::NumberMark : core::TextMark,
                       field, out);
}

/// The stored form of a non-empty imported field, in a text of its own.
QString cellTextOf(QStringView field, double& value)
{
    QString text(field.size() + 1, Qt::Uninitialized);
    text.truncate(storeCellText(field, text.data(), value));
    return text;
}

/// Where imported texts are stored. A batch run keeps its sheet to the end of the process,
/// so its texts can lie in the sheet's blocks: a small text then costs its characters
/// rather than an allocation of its own. The window's sheet lives through many files, and
/// its texts are copied into histories and undo records: there each text is its own.
class TextStore {
public:
    explicit TextStore(App& app)
        : m_blocks(app.Displays == core::CellDisplays::All ? nullptr : &app.sheet.ImportedTexts)
    {
    }
    QString store(QStringView field, double& value)
    {
        if (!m_blocks)
            return cellTextOf(field, value);
        return m_blocks->commit(storeCellText(field, m_blocks->reserve(field.size() + 1), value));
    }
    /// A field known to be a number.
    QString storeNumber(QStringView field)
    {
        if (!m_blocks) {
            QString text(field.size() + 1, Qt::Uninitialized);
            writeMarked(core::NumberMark, field, text.data());
            return text;
        }
        return m_blocks->commit(
            writeMarked(core::NumberMark, field, m_blocks->reserve(field.size() + 1)));
    }

private:
    core::TextBlocks* m_blocks;
};

/// Fields 1..26 of a block of lines. The lines do not outlive their turn, so their
/// characters are copied one after another, and a field is a piece of its line's copy; a
/// field whose doubled quotes were undone follows as a copy of its own.
class FieldBlock {
public:
    void clear()
    {
        m_chars.clear();
        for (std::vector<Field>& column : m_columns)
            column.clear();
    }
    void addLine(QStringView line)
    {
        const qsizetype base = qsizetype(m_chars.size());
        append(line);
        // Kept column by column, as they are stored.
        for (std::vector<Field>& column : m_columns)
            column.emplace_back();
        const char16_t* chars = line.utf16();
        const qsizetype n = line.size();
        qsizetype pos = 0;
        QStringView view;
        for (int i = 0; i < core::MaxCols && pos <= n; ++i) {
            if (pos < n && chars[pos] == u'"') {
                pos = NextField(line, pos, view, m_scratch);
            } else {
                // The common field without quotes, split here.
                qsizetype end = pos;
                while (end < n && chars[end] != u',')
                    ++end;
                view = QStringView(chars + pos, end - pos);
                pos = end + 1;
            }
            if (view.isEmpty())
                continue;
            Field& field = m_columns[std::size_t(i)].back();
            if (view.data() == m_scratch.constData()) {
                field.start = qsizetype(m_chars.size());
                append(view);
            } else {
                field.start = base + (view.data() - line.data());
            }
            field.size = view.size();
            field.number = core::ShortNumericTextValue(view, field.value);
        }
    }
    /// Field i (0-based) of line j of the block as it stands; empty when the line has no
    /// such field.
    QStringView field(int j, int i) const
    {
        const Field& field = m_columns[std::size_t(i)][std::size_t(j)];
        return QStringView(m_chars.data() + field.start, field.size);
    }
    /// Whether it is a number in a short plain form (core::ShortNumericTextValue), and its
    /// value.
    bool number(int j, int i) const { return m_columns[std::size_t(i)][std::size_t(j)].number; }
    double value(int j, int i) const { return m_columns[std::size_t(i)][std::size_t(j)].value; }

private:
    struct Field {
        qsizetype start = 0;
        qsizetype size = 0;
        double value = 0;
        bool number = false;
    };
    void append(QStringView text) { m_chars.append(text.utf16(), std::size_t(text.size())); }

    std::u16string m_chars;
    QString m_scratch;
    std::array<std::vector<Field>, core::MaxCols> m_columns;
};

/// Lines are split in blocks, and their cells stored column by column, so that the texts of a
/// column lie close together in memory for the column-wise passes that follow.
constexpr int BlockLines = 512;

/// The first `rows` lines split into blocks, the next block while the caller stores one;
/// only that thread reads the lines.
template <typename Lines> std::unique_ptr<MadeAhead<FieldBlock>> splitLines(Lines& lines, int rows)
{
    return std::make_unique<MadeAhead<FieldBlock>>(
        (rows + BlockLines - 1) / BlockLines, [&lines, rows](FieldBlock& block, int k) {
            block.clear();
            for (int j = k * BlockLines + 1; j <= std::min(rows, (k + 1) * BlockLines); ++j)
                block.addLine(lines.next());
        });
}

/// Stores the fields of the first `rows` lines with their kind marks (a numeric field gets
/// its value at once, so that its display, written before the recalculation, shows the
/// number); returns each column's widest field in units.
std::array<int, core::MaxCols + 1> storeFields(App& app, MadeAhead<FieldBlock>& blocks, int rows)
{
    core::Sheet& sheet = app.sheet;
    std::array<int, core::MaxCols + 1> widest{};
    const int unit = sheet::CharUnit(app, 1);
    QString scratch;
    TextStore store(app);
    for (int k = 0; k < blocks.count(); ++k) {
        const FieldBlock& block = blocks.take(k);
        const int first = k * BlockLines + 1;
        const int last = std::min(rows, first + BlockLines - 1);
        for (int j = first; j <= last; ++j) {
            if (j % 100 == 0)
                sheet::ShowStatus(app, QString::number(j) + QStringLiteral("行目 読み込み中"));
            app.window().processEvents();
        }
        for (int i = 1; i <= core::MaxCols; ++i) {
            int& wide = widest[std::size_t(i)];
            for (int j = first; j <= last; ++j) {
                const QStringView field = block.field(j - first, i - 1);
                if (field.isEmpty())
                    continue;
                // The producing thread knows the common numbers already.
                double value = block.value(j - first, i - 1);
                QString text = block.number(j - first, i - 1) ? store.storeNumber(field)
                                                              : store.store(field, value);
                // at(): a stored text stays where it lies.
                if (text.at(0) == core::NumberMark)
                    sheet.CellValue[i][j] = value;
                if (unit > 0)
                    wide = std::max(wide, unitsOf(app, field, text, value, unit, scratch));
                sheet.CellText[i][j] = std::move(text);
            }
        }
    }
    return widest;
}

/// The lines of a list, as TextLines gives them.
class ListLines {
public:
    explicit ListLines(const QStringList& lines)
        : m_lines(lines)
    {
    }
    qsizetype count() const { return m_lines.size(); }
    QStringView next() { return m_lines[m_next++]; }

private:
    const QStringList& m_lines;
    qsizetype m_next = 0;
};

void applyColumnWidths(App& app, const std::array<int, core::MaxCols + 1>& widest)
{
    for (int c = 1; c <= core::MaxCols; ++c) {
        core::column_type& format = app.sheet.ColFormat[c];
        const int w = widest[std::size_t(c)];
        format.wid = w == 0 ? 10 : std::min(w, MaxColumnWidth);
        format.shosu = 0;
        format.comma = -1;
        format.align = 0;
        sheet::BuildColumnFormat(app, c);
    }
}

void moveToFirstCell(App& app)
{
    core::GridState& grid = app.grid;
    grid.col = 1;
    grid.row = 1;
    grid.selection = core::CellBlock{1, 1, 1, 1};
    grid.topRow = 1;
    grid.leftCol = 1;
    app.window().gridChanged(platform::GridChange::CurrentCell);
}

void warnLinesLeftOut(App& app, const QString& path, qsizetype total)
{
    detail::ShowFileMessage(app, platform::Icon::Warning,
                            path + QStringLiteral(" は") + QString::number(total)
                                + QStringLiteral("行あります．") + QStringLiteral("\r\n")
                                + QStringLiteral("シートに入る") + QString::number(core::MaxRows)
                                + QStringLiteral("行目までを読み込み，残りの")
                                + QString::number(total - core::MaxRows)
                                + QStringLiteral("行は読み込みませんでした．"));
}

template <typename Lines> void importLines(App& app, const QString& path, Lines& lines)
{
    sheet::BusyGuard busy(app);
    core::Sheet& sheet = app.sheet;
    print::ResetHeaderBoxes(app);
    sheet::ClearCells(app, false);
    sheet.HeadingRow = 0;
    const qsizetype total = lines.count();
    // Lines beyond the last row of the sheet are left out.
    const int rows = int(std::min<qsizetype>(total, core::MaxRows));
    sheet.SheetRows = int(std::min<qsizetype>(total + 2, core::MaxRows));
    // The first lines are split while the sheet is made.
    const auto blocks = splitLines(lines, rows);
    sheet::ResizeSheet(app);
    const auto widest = storeFields(app, *blocks, rows);

    sheet::ShowStatus(app, QString::number(rows) + QStringLiteral("行読み込み完了．計算中..."));
    app.window().processEvents();
    applyColumnWidths(app, widest);

    // The fields got their kind marks as they were stored.
    sheet::RescanExtent(app);
    sheet::RefreshHeaders(app);
    sheet::ShowAllCells(app);
    // Each number was stored with its value.
    calc::RecalcAllWithStoredValues(app);
    print::ShowPrintArea(app, false);
    settings::AddRecentFile(app, path);
    sheet.Modified = false;
    app.SaveUnicode = true;
    moveToFirstCell(app);
    sheet::ShowCellName(app);
    sheet::ShowStatus(app, QStringLiteral("ＣＳＶファイル読み込み終了."));
    sheet.FileName = path;
    UpdateTitle(app);
    busy.end();
    edit::SaveUndo(app, 0, 0);
    if (total > core::MaxRows)
        warnLinesLeftOut(app, path, total);
    // Last, so that a note about the hold stays in the status bar.
    HoldFile(app, path);
}

} // namespace

void OpenCsv(App& app, const QString& path)
{
    const std::optional<bool> wasReadOnly =
        detail::CheckBeforeOpen(app, path, QStringLiteral(" が読み込めません."));
    if (!wasReadOnly)
        return;
    sheet::BusyGuard busy(app);
    sheet::ShowStatus(app, QStringLiteral("CSVファイル読み込み開始..."));
    // Read before clearing: a file that cannot be read costs the sheet nothing.
    const core::Result<std::unique_ptr<TextLines>> lines = TextLines::open(path);
    if (!lines) {
        busy.end();
        detail::RestoreCurrentFile(app, *wasReadOnly);
        detail::ShowFileMessage(app, platform::Icon::Error,
                                QStringLiteral("データの読み込みに失敗しました"));
        return;
    }
    importLines(app, path, *lines.value());
}

void ImportCsvLines(App& app, const QString& path, const QStringList& lines)
{
    ListLines list(lines);
    importLines(app, path, list);
}

QString CsvFieldToCellText(const QString& field)
{
    if (field.isEmpty())
        return field;
    if (field[0] == u'\'' && core::IsNumericText(QStringView(field).mid(1)))
        return field;
    double value = 0;
    return cellTextOf(field, value);
}

} // namespace files
