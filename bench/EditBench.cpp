/*
 * Times editing commands on a full 26 x 32000 sheet of formulas with ruled lines. The commands are
 * committing an entry, pasting a 1000-row block both directly and through the paste command,
 * inserting and deleting rows and columns, and rewriting one formula's references. Every benchmark
 * starts from the sheet that fillFormulasAndLines builds. Because a shift changes the sheet, the
 * shift benchmarks refill a new app after each iteration outside the timing and run a fixed five
 * iterations. The paste command benchmark first marks the copy source from a selection and only
 * then selects the single target cell.
 */
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "edit/AdjustFormula.h"
#include "edit/Entry.h"
#include "edit/InsertDelete.h"
#include "edit/Paste.h"
#include "fakes/FakePlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// 26 x 32000 cells with lines: numbers in row 1, below them formulas over the row above.
void fillFormulasAndLines(App& app)
{
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c) {
        // Column A has no left neighbour and so refers to itself twice; for example column C, row
        // 5 gets =B4+C4*2.
        const QChar left(u'A' + (c > 1 ? c - 2 : 0));
        const QChar self(u'A' + c - 1);
        sheet.CellText[c][1] = QChar(core::NumberMark) + QString::number(c);
        // Row 1 holds the column number as both text and value.
        sheet.CellValue[c][1] = c;
        for (int r = 2; r <= core::MaxRows; ++r) {
            const QString up = QString::number(r - 1);
            sheet.CellText[c][r] = QStringLiteral("=") + left + up + u'+' + self + up
                + QStringLiteral("*2");
            // The displayed texts below row 1 are filled in directly rather than computed.
            sheet.GridText[c][r] = QStringLiteral("         0");
        }
        for (int r = 1; r <= core::MaxRows; ++r) {
            // Two of the line planes are set on every cell, row 1 included.
            sheet.CellLines[1][c][r] = 0x11;
            sheet.CellLines[4][c][r] = 0x21;
        }
    }
    sheet.LastCol = core::MaxCols;
    sheet.LastRow = core::MaxRows;
}

void BM_CommitEntry_FullSheet(benchmark::State& state)
{
    BenchApp b;
    fillFormulasAndLines(b.app);
    b.app.grid.col = 3;
    // The entry goes into C16000, in the middle of the sheet, with a different number each
    // iteration.
    b.app.grid.row = 16000;
    int k = 0;
    for (auto _ : state) {
        edit::CommitEntry(b.app, QString::number(++k));
        benchmark::DoNotOptimize(b.app.sheet.CellText[3][16000]);
    }
}
BENCHMARK(BM_CommitEntry_FullSheet)->Unit(benchmark::kMillisecond);

/// The block A2:Z1001 of formulas and lines as the copy source, pasted at A2001 of the full
/// sheet: re-referencing, values, displays and lines of 26000 cells.
void BM_PasteSourceBlock_26x1000(benchmark::State& state)
{
    BenchApp b;
    fillFormulasAndLines(b.app);
    // The copy source is set directly, skipping the selection step that the paste command needs.
    b.app.sheet.CopySource = core::CellBlock{1, core::MaxCols, 2, 1001};
    b.app.grid.col = 1;
    b.app.grid.row = 2001;
    for (auto _ : state) {
        edit::PasteSourceBlock(b.app);
        benchmark::DoNotOptimize(b.app.sheet.CellText[26][3000]);
    }
}
BENCHMARK(BM_PasteSourceBlock_26x1000)->Unit(benchmark::kMillisecond);

/// The whole paste command of that block, with the recalculation of the full sheet.
void BM_PasteCommand_26x1000_FullSheet(benchmark::State& state)
{
    BenchApp b;
    fillFormulasAndLines(b.app);
    b.app.grid.selection = core::CellBlock{1, core::MaxCols, 2, 1001};
    edit::SetCopySource(b.app);
    b.app.grid.col = 1;
    b.app.grid.row = 2001;
    // Once the copy source is taken, the selection shrinks to the single target cell.
    b.app.grid.selection = core::CellBlock{1, 1, 2001, 2001};
    for (auto _ : state) {
        edit::Paste(b.app);
        benchmark::DoNotOptimize(b.app.sheet.CellText[26][3000]);
    }
}
BENCHMARK(BM_PasteCommand_26x1000_FullSheet)->Unit(benchmark::kMillisecond);

/// Times one shift on a freshly filled sheet; filling is not timed.
template <typename Shift> void timeShift(benchmark::State& state, Shift shift)
{
    auto b = std::make_unique<BenchApp>();
    fillFormulasAndLines(b->app);
    for (auto _ : state) {
        shift(b->app);
        benchmark::DoNotOptimize(b->app.sheet.CellText[1][2]);
        state.PauseTiming();
        // A fresh app replaces the shifted one, since each shift leaves rows or columns moved.
        b = std::make_unique<BenchApp>();
        fillFormulasAndLines(b->app);
        state.ResumeTiming();
    }
}

void BM_InsertRows_1_at_1_Full_26x32000(benchmark::State& state)
{
    timeShift(state, [](App& app) { edit::InsertRows(app, 1, 1); });
}
// The fixed count of five bounds the untimed refills, each of which rebuilds the full sheet.
BENCHMARK(BM_InsertRows_1_at_1_Full_26x32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteRows_1_at_1_Full_26x32000(benchmark::State& state)
{
    timeShift(state, [](App& app) { edit::DeleteRows(app, 1, 1); });
}
BENCHMARK(BM_DeleteRows_1_at_1_Full_26x32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertColumns_1_at_1_Full_26x32000(benchmark::State& state)
{
    timeShift(state, [](App& app) { edit::InsertColumns(app, 1, 1); });
}
BENCHMARK(BM_InsertColumns_1_at_1_Full_26x32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AdjustFormula(benchmark::State& state)
{
    const QString formula = QStringLiteral("=SUM(B12:$C$40)+COUNTIF(A1:A9,\"B2\")*D17-$E9");
    for (auto _ : state) {
        // Only the rewriting of this one formula text is timed; no sheet is touched.
        QString out = edit::AdjustFormula(formula, 1, 3, 32000);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_AdjustFormula);

} // namespace
