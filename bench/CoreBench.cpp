/*
 * Times three whole-sheet operations on a 26 x 32000 grid: growing a new sheet to the maximum
 * rows, clearing every cell, and rebuilding the displayed texts from numbers. PauseTiming and
 * ResumeTiming keep setup and teardown out of the measurement. After each clear, fillNumbers
 * restores the full sheet so every iteration starts from the same state.
 */
#include "BenchApp.h"
#include "state/App.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ResizeSheet_20_to_32000(benchmark::State& state)
{
    for (auto _ : state) {
        // Building and destroying the app is not timed, so only the resize is measured.
        state.PauseTiming();
        auto b = std::make_unique<BenchApp>();
        state.ResumeTiming();
        b->app.sheet.SheetRows = core::MaxRows;
        sheet::ResizeSheet(b->app);
        benchmark::DoNotOptimize(b->app.sheet.CellText[26][32000]);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeSheet_20_to_32000)->Unit(benchmark::kMillisecond);

// Sets both CellText and CellValue, so the sheet holds numbers with their values already in place.
void fillNumbers(App& app)
{
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= core::MaxRows; ++r) {
            const double v = (c * 7919.0 + r * 31.0) / ((r % 3) + 1);
            sheet.CellText[c][r] = QChar(core::NumberMark) + QString::number(v);
            sheet.CellValue[c][r] = v;
        }
    sheet.LastCol = core::MaxCols;
    sheet.LastRow = core::MaxRows;
}

void BM_ClearCells_Full_32000(benchmark::State& state)
{
    BenchApp b;
    fillNumbers(b.app);
    for (auto _ : state) {
        sheet::ClearCells(b.app, true);
        state.PauseTiming();
        // The refill after each clear is excluded from the timing.
        fillNumbers(b.app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClearCells_Full_32000)->Unit(benchmark::kMillisecond);

void BM_ShowAllCells_Numbers_26x32000(benchmark::State& state)
{
    BenchApp b;
    fillNumbers(b.app);
    for (auto _ : state) {
        sheet::ShowAllCells(b.app);
        benchmark::DoNotOptimize(b.app.sheet.GridText[26][32000]);
    }
}
BENCHMARK(BM_ShowAllCells_Numbers_26x32000)->Unit(benchmark::kMillisecond);

} // namespace
