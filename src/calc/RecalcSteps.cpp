/*
 * Holds the steps that recalculations share. ClassifyCells sorts the cells into formulas and
 * constants, sets constant values and clears the cells outside the used area. When asked, it also
 * gathers the formulas into FormulaTexts in column-by-column order. StoreResult and
 * StoreFormulaResult write one evaluation back into the sheet and its display. CriteriaCollator
 * gives the ordering of criterion texts, and WarnCircular gives the circular-reference message.
 * FormulaTexts is filled only through ClassifyCells: add keeps pointers to the cell texts, while
 * addCopy packs copies per column and needs finish afterwards to join them.
 */
#include "calc/RecalcSteps.h"

#include "calc/RecalcMemo.h"
#include "core/Beside.h"
#include "core/Cells.h"
#include "platform/Dialogs.h"
#include "sheet/Display.h"
#include "state/App.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>

namespace calc::detail {

namespace {

/// NumericValue of a NumberMark text; short plain decimals skip the general scanner.
double numberValue(const QString& text)
{
    // The text starts with NumberMark at index 0, so a sign sits at index 1. For example, the mark
    // followed by "-12.5" gives start 2, the scanner reads all 4 characters of "12.5", and the
    // result is -12.5.
    const bool negative = text.size() > 1 && text[1] == u'-';
    const qsizetype start = negative ? 2 : 1;
    const QStringView number(text.constData() + start, text.size() - start);
    double value = 0;
    const qsizetype n = core::ScanShortDecimal(number, value);
    // When the short scanner reads nothing or stops before the end, the whole text goes to the
    // general NumericValue instead.
    if (n == 0 || n != number.size())
        return core::NumericValue(text);
    return negative ? -value : value;
}

/// Whether the cell texts of the used area lie in memory row by row (as a file read
/// allocates them) rather than column by column, judged from a sample of neighbours. Walking
/// them in that order keeps the reads near each other.
bool TextsLieByRow(const core::Sheet& sheet, int lastCol, int lastRow)
{
    // Sampling needs a right and a lower neighbour inside the used area, so a single used column
    // or row gives no sample and means column order.
    if (lastCol < 2 || lastRow < 2)
        return false;
    const auto address = [&](int c, int r) {
        return reinterpret_cast<std::uintptr_t>(sheet.CellText[c][r].constData());
    };
    const auto distance = [](std::uintptr_t a, std::uintptr_t b) { return a > b ? a - b : b - a; };
    int byRow = 0;
    int byColumn = 0;
    constexpr int Samples = 64;
    for (int k = 0; k < Samples; ++k) {
        // Columns cycle through 1..lastCol-1 and rows spread evenly over 1..lastRow-1. For
        // example, lastCol 5, lastRow 100 and k 10 give c 3 and r = 1 + 990/64 = 16. The 64-bit
        // product keeps k*(lastRow-1) from overflowing int.
        const int c = 1 + k % (lastCol - 1);
        const int r = 1 + int(std::int64_t(k) * (lastRow - 1) / Samples);
        // Samples with an empty text are left out; if all of them are, both counts stay 0 and the
        // answer is column order.
        if (sheet.CellText[c][r].isEmpty() || sheet.CellText[c + 1][r].isEmpty()
            || sheet.CellText[c][r + 1].isEmpty())
            continue;
        const std::uintptr_t here = address(c, r);
        if (distance(here, address(c + 1, r)) < distance(here, address(c, r + 1)))
            ++byRow;
        else
            ++byColumn;
    }
    // A tie counts as column order.
    return byRow > byColumn;
}

void fillConst(core::Sheet& sheet, int c, int fromRow, int toRow)
{
    if (fromRow > toRow)
        return;
    // Rows fromRow..toRow inclusive become constants of value 0; the column vectors must reach
    // index toRow.
    std::fill(sheet.CellValue[c].begin() + fromRow, sheet.CellValue[c].begin() + toRow + 1, 0.0);
    std::fill(sheet.CellKind[c].begin() + fromRow, sheet.CellKind[c].begin() + toRow + 1,
              std::uint8_t(core::kindConst));
}

} // namespace

void FormulaTexts::add(int c, int r, const QString& text)
{
    // No copy is made: the entry points into the QString's own buffer, so it is good only while
    // that cell text is neither changed nor freed.
    m_formulas.push_back(Formula{core::CellPos{c, r}, std::uint32_t(text.size()),
                                 reinterpret_cast<const char16_t*>(text.constData())});
}

void FormulaTexts::addCopy(int c, int r, const QString& text)
{
    Packing& packing = m_packed[std::size_t(c)];
    const std::size_t n = std::size_t(text.size());
    // A text that does not fit the rest of the current block starts a new block of at least
    // BlockChars, and the old block's rest stays unused. For example, with 10 left, a 20-character
    // formula opens a 32768-character block and leaves 32748. A 40000-character formula gets a
    // block of exactly 40000.
    if (n > packing.left) {
        const std::size_t size = std::max(BlockChars, n);
        packing.blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        packing.next = packing.blocks.back().get();
        packing.left = size;
    }
    std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), n, packing.next);
    packing.formulas.push_back(Formula{core::CellPos{c, r}, std::uint32_t(n), packing.next});
    packing.next += n;
    packing.left -= n;
}

void FormulaTexts::finish()
{
    // Joining the per-column lists in column order gives pass order, since each list was filled in
    // increasing row order.
    std::size_t count = 0;
    for (const Packing& packing : m_packed)
        count += packing.formulas.size();
    m_formulas.reserve(count);
    for (Packing& packing : m_packed) {
        m_formulas.insert(m_formulas.end(), packing.formulas.begin(), packing.formulas.end());
        // Swapping with an empty vector frees each column's list. The blocks stay, because the
        // joined entries point into them.
        std::vector<Formula>().swap(packing.formulas);
    }
}

double ConstValue(const QString& text)
{
    return !text.isEmpty() && text.front() == core::NumberMark ? numberValue(text) : 0.0;
}

int ClassifyCells(App& app, FormulaTexts* formulas, SettleArray* classes, ConstantValues constants)
{
    // With Stored, a number entry keeps its CellValue; only texts and empty cells are reset to 0.
    const bool stored = constants == ConstantValues::Stored;
    core::Sheet& sheet = app.sheet;
    const int cols = std::min(sheet.SheetCols, core::MaxCols);
    const int lastCol = std::clamp(sheet.LastCol, 0, cols);
    const int lastRow = std::clamp(sheet.LastRow, 0, sheet.SheetRows);
    int pending = 0;
    const auto classifyInto = [&](int c, int r, auto collect, FormulaTexts* into, int& count) {
        const QString& t = sheet.CellText[c][r];
        // The first character decides the class: '=' is a formula, NumberMark a number, anything
        // else a text, and '\0' stands for an empty cell.
        const char16_t m = t.isEmpty() ? u'\0' : t.front().unicode();
        if (m == u'=') {
            sheet.CellKind[c][r] = core::kindPending;
            ++count;
            if (into)
                (into->*collect)(c, r, t);
            return;
        }
        sheet.CellKind[c][r] = core::kindConst;
        if (m != core::NumberMark)
            sheet.CellValue[c][r] = 0.0;
        else if (!stored)
            sheet.CellValue[c][r] = numberValue(t);
        // classes gets entries only for non-formula cells; a formula's slot is left as it was.
        if (classes)
            (*classes)[std::size_t(c)][std::size_t(r)] = m == u'\0' ? ClassEmpty
                : m == core::NumberMark                             ? ClassCounted
                                                                    : ClassText;
    };
    const auto classify = [&](int c, int r, auto collect) {
        classifyInto(c, r, collect, formulas, pending);
    };
    // Row-laid texts are walked row by row to follow memory. Their formulas are packed per column,
    // so the collected order is still column by column.
    if (TextsLieByRow(sheet, lastCol, lastRow)) {
        for (int r = 1; r <= lastRow; ++r)
            for (int c = 1; c <= lastCol; ++c)
                classify(c, r, &FormulaTexts::addCopy);
        if (formulas)
            formulas->finish();
    } else {
        // Room for a full used area: pages that no formula fills are never touched.
        if (formulas)
            formulas->m_formulas.reserve(std::size_t(lastCol) * std::size_t(lastRow));
        const auto classifyColumns = [&](int from, int to, FormulaTexts* into, int& count) {
            for (int c = from; c <= to; ++c) {
                const auto& texts = sheet.CellText[c];
                for (int r = 1; r <= lastRow; ++r) {
                    // Each step prefetches the text PrefetchDistance rows further down the same
                    // column.
                    if (r + PrefetchDistance <= lastRow)
                        PrefetchText(texts[r + PrefetchDistance]);
                    classifyInto(c, r, &FormulaTexts::add, into, count);
                }
            }
        };
        // A large sheet's right half is classified in a second thread; its formulas follow
        // those of the left half, in pass order.
        constexpr int LargeRows = 4096;
        // For example, lastRow 5000 and lastCol 26 split at half 13: columns 1..13 are classified
        // here and 14..26 beside, counted into rightPending and right.
        if (lastRow >= LargeRows && lastCol >= 2) {
            const int half = lastCol / 2;
            FormulaTexts right;
            int rightPending = 0;
            const auto rightHalf = [&] {
                classifyColumns(half + 1, lastCol, formulas ? &right : nullptr, rightPending);
            };
            const auto leftHalf = [&] { classifyColumns(1, half, formulas, pending); };
            core::RunBeside(rightHalf, leftHalf);
            // rightPending and right are read only after RunBeside has returned.
            pending += rightPending;
            if (formulas)
                formulas->m_formulas.insert(formulas->m_formulas.end(), right.m_formulas.begin(),
                                            right.m_formulas.end());
        } else {
            classifyColumns(1, lastCol, formulas, pending);
        }
    }
    // Below the used area in its columns, and in every column right of it up to cols, cells become
    // constants of 0 whatever they held before.
    for (int c = 1; c <= lastCol; ++c)
        fillConst(sheet, c, lastRow + 1, sheet.SheetRows);
    for (int c = lastCol + 1; c <= cols; ++c)
        fillConst(sheet, c, 1, sheet.SheetRows);
    return pending;
}

QCollator CriteriaCollator()
{
    // Ordering follows the Japanese locale with letter case ignored.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

Outcome StoreResult(App& app, int c, int r, const FormulaResult& result)
{
    core::Sheet& sheet = app.sheet;
    // The value is written in every outcome, even for an error or a cell still waiting.
    sheet.CellValue[c][r] = result.value;
    if (result.error != errNone) {
        // ErrorMarks is indexed by the error code. The cell's kind is not changed, so a pending
        // cell in error stays pending.
        const std::u16string_view mark = ErrorMarks[std::size_t(result.error)];
        if (app.Displays != core::CellDisplays::None)
            sheet.GridText[c][r] = QString::fromUtf16(mark.data(), qsizetype(mark.size()));
        return Outcome::Error;
    }
    // A waiting cell keeps its kind and display; only its value has changed.
    if (!result.ready)
        return Outcome::Waiting;
    sheet.CellKind[c][r] = core::kindDone;
    sheet::ShowCell(app, c, r);
    return Outcome::Done;
}

ColumnFormats ParseColumnFormats(const App& app)
{
    ColumnFormats formats;
    // Index 0 is left empty. Columns 1..MaxCols are parsed once so that storing each formula
    // result needs no parsing.
    for (int c = 1; c <= core::MaxCols; ++c)
        formats[std::size_t(c)] = core::ParseNumberFormat(app.sheet.ColFormat[c].fmt);
    return formats;
}

Outcome StoreFormulaResult(App& app, int c, int r, const FormulaResult& result,
                           const ColumnFormats& formats)
{
    core::Sheet& sheet = app.sheet;
    const std::optional<core::NumberFormat>& format = formats[std::size_t(c)];
    // Errors, waiting cells and columns without a parsed format take the general StoreResult path.
    if (result.error != errNone || !result.ready || !format)
        return StoreResult(app, c, r, result);
    // ShowCell of a formula, without reading its text again: it starts with "=".
    sheet.CellValue[c][r] = result.value;
    sheet.CellKind[c][r] = core::kindDone;
    // With displays on, the number is formatted straight into the grid text, and ShowCell builds
    // the display only when FormatNumberInto returns false. Without displays, the grid text is
    // left untouched.
    if (app.Displays != core::CellDisplays::None
        && !core::FormatNumberInto(result.value, *format, sheet.GridText[c][r]))
        sheet::ShowCell(app, c, r);
    return Outcome::Done;
}

void WarnCircular(App& app, int c, int r)
{
    platform::Message message;
    message.icon = platform::Icon::Warning;
    message.buttons = platform::Buttons::Ok;
    // The message is the cell's name followed by a fixed text, sent with a warning icon and an OK
    // button through the app's dialogs.
    message.text = core::CellName(c, r) + QStringLiteral("の式が循環参照です.");
    app.dialogs().message(message);
}

} // namespace calc::detail
