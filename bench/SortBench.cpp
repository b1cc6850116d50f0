// Sorting the largest sheet, and the selection sort it is held to.
#include "calc/Recalc.h"
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "tools/Sort.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

/// rows x 26 cells; the key column B holds random keys from 500 values, Japanese texts and
/// numbers among them, so that most keys repeat.
std::unique_ptr<BenchApp> sheetOf(int rows)
{
    auto b = std::make_unique<BenchApp>();
    core::Sheet& sheet = b->app.sheet;
    sheet.SheetRows = rows;
    sheet::ResizeSheet(b->app);
    static const QString words[] = {QStringLiteral("東京"), QStringLiteral("大阪"),
                                    QStringLiteral("さくら"), QStringLiteral("サクラ"),
                                    QStringLiteral("apple"), QStringLiteral("Apple")};
    // The fixed seed 42 makes every call build the same sheet, so each iteration sorts identical
    // data.
    std::mt19937 random(42);
    for (int r = 1; r <= rows; ++r) {
        // k runs from 0 to 499. Multiples of 3 become numbers (k = 9 gives 9); the others become a
        // word plus k / 6, so k = 10 gives words[4] + "1", which is "apple1".
        const int k = int(random() % 500);
        if (k % 3 == 0) {
            sheet.CellText[2][r] = QChar(core::NumberMark) + QString::number(k);
            sheet.CellValue[2][r] = k;
        } else {
            sheet.CellText[2][r] =
                QChar(core::TextMark) + words[k % 6] + QString::number(k / 6);
        }
        // Every other column holds its row number as a number text, with no CellValue set.
        for (int c = 1; c <= core::MaxCols; ++c)
            if (c != 2)
                sheet.CellText[c][r] = QChar(core::NumberMark) + QString::number(r);
    }
    // The extent is set directly instead of being rescanned.
    sheet.LastCol = core::MaxCols;
    sheet.LastRow = rows;
    return b;
}

// The sort function is a template argument, so SortRows and SortRowsPlain run under the same
// harness.
template <void (*Sort)(App&, int, int, int, bool, tools::CompareWay)>
void timeSort(benchmark::State& state, int rows, tools::CompareWay method)
{
    auto b = sheetOf(rows);
    for (auto _ : state) {
        // The sort runs on key column 2 (B) over rows 1 to rows, with the given compare way.
        Sort(b->app, 2, 1, rows, false, method);
        benchmark::DoNotOptimize(b->app.sheet.CellText[2][1]);
        // Sorting rearranges the sheet. A fresh unsorted copy is rebuilt with timing paused;
        // without it, later iterations would sort data that is already in order.
        state.PauseTiming();
        b = sheetOf(rows);
        state.ResumeTiming();
    }
}

void BM_SortRows_Text_32000(benchmark::State& state)
{
    timeSort<tools::SortRows>(state, core::MaxRows, tools::CompareWay::Text);
}
BENCHMARK(BM_SortRows_Text_32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortRows_Number_32000(benchmark::State& state)
{
    timeSort<tools::SortRows>(state, core::MaxRows, tools::CompareWay::Number);
}
BENCHMARK(BM_SortRows_Number_32000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortRows_Text_4000(benchmark::State& state)
{
    timeSort<tools::SortRows>(state, 4000, tools::CompareWay::Text);
}
BENCHMARK(BM_SortRows_Text_4000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortRowsPlain_Text_4000(benchmark::State& state)
{
    timeSort<tools::SortRowsPlain>(state, 4000, tools::CompareWay::Text);
}
// The plain sort runs 2 iterations against the 5 used for SortRows.
BENCHMARK(BM_SortRowsPlain_Text_4000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortRowsPlain_Number_4000(benchmark::State& state)
{
    timeSort<tools::SortRowsPlain>(state, 4000, tools::CompareWay::Number);
}
BENCHMARK(BM_SortRowsPlain_Number_4000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
