// Search, extraction and replace over the largest sheet.
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "tools/Replace.h"
#include "tools/Search.h"
#include "state/SearchDialogState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// 26 x 32000 cells: texts "item<r>-<c>" and numbers; every other row holds "hit" in
/// column M.
std::unique_ptr<BenchApp> fullSheet()
{
    auto b = std::make_unique<BenchApp>();
    core::Sheet& sheet = b->app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(b->app);
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= core::MaxRows; ++r) {
            // This test comes before the parity rule, so on even rows column M (13) holds the text
            // "hit" and gets no CellValue.
            if (c == 13 && r % 2 == 0) {
                sheet.CellText[c][r] = QChar(core::TextMark) + QStringLiteral("hit");
            } else if (c % 2 == 0) {
                // Even columns hold r * 3 + c as both text and value, so B5 gives 17.
                sheet.CellText[c][r] = QChar(core::NumberMark) + QString::number(r * 3 + c);
                sheet.CellValue[c][r] = r * 3 + c;
            } else {
                // Odd columns hold "item<r>-<c>", so A7 gives "item7-1".
                sheet.CellText[c][r] = QChar(core::TextMark) + QStringLiteral("item")
                    + QString::number(r) + u'-' + QString::number(c);
            }
        }
    sheet.LastCol = core::MaxCols;
    sheet.LastRow = core::MaxRows;
    // The current cell and the selection start at A1, so each search begins from the top-left
    // corner.
    b->app.grid.col = 1;
    b->app.grid.row = 1;
    b->app.grid.selection = core::CellBlock{1, 1, 1, 1};
    return b;
}

void BM_SearchAgain_NoHit_26x32000(benchmark::State& state)
{
    auto b = fullSheet();
    // "zzz" occurs in no cell, so no SearchAgain call finds a hit.
    b->app.searchDialog.cbStr = QStringLiteral("zzz"); // 含む, text, letter case counts
    for (auto _ : state) {
        tools::SearchAgain(b->app, true);
        benchmark::DoNotOptimize(b->app.grid.row);
    }
}
BENCHMARK(BM_SearchAgain_NoHit_26x32000)->Unit(benchmark::kMillisecond);

void BM_ExtractRows_HalfHits_26x32000(benchmark::State& state)
{
    tools::SearchDialogState dialog;
    dialog.cbStr = QStringLiteral("hit");
    dialog.optCond = tools::SearchDialogState::Equal;
    // The search options are derived from the dialog state once, outside the timed loop.
    const tools::SearchOptions options = tools::SearchOptionsOf(dialog);
    const core::CellBlock all{1, core::MaxCols, 1, core::MaxRows};
    auto b = fullSheet();
    for (auto _ : state) {
        // The timed call may change the sheet, so the sheet is rebuilt with timing paused before
        // the next iteration.
        const int hits = tools::ExtractRows(b->app, all, options, 1, 1);
        benchmark::DoNotOptimize(hits);
        state.PauseTiming();
        b = fullSheet();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExtractRows_HalfHits_26x32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaceAll_26x32000(benchmark::State& state)
{
    const core::CellBlock all{1, core::MaxCols, 1, core::MaxRows};
    auto b = fullSheet();
    for (auto _ : state) {
        // Every text cell holds "item": one replacement in half of all cells.
        tools::ReplaceInRange(b->app, all, QStringLiteral("ITEM"), QStringLiteral("x"), false);
        // DoNotOptimize keeps the replaced cell in use, so the replacement is not dropped.
        benchmark::DoNotOptimize(b->app.sheet.CellText[1][1]);
        state.PauseTiming();
        b = fullSheet();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll_26x32000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
