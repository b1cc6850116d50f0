/*
 * Times writing and reading the worksheet file format for a full 26 x 32000 sheet of texts,
 * numbers, formulas and ruled lines built by fillMixed. The read benchmark first writes the file
 * from a temporary app in its own scope. It then reads the file into a fresh app each iteration,
 * with app creation and destruction left out of the timing. Both benchmarks skip with an error
 * when the write or read reports failure.
 */
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "files/WorksheetReader.h"
#include "files/WorksheetWriter.h"
#include "fakes/FakePlatform.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// 26 x 32000 cells: texts (some with commas), numbers and formulas, and ruled lines on
/// every third row.
void fillMixed(App& app)
{
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= core::MaxRows; ++r) {
            QString& t = sheet.CellText[c][r];
            // The content cycles with (c + r) % 4; for example column 1, row 3 gives 0, a text
            // ending in 3.
            switch ((c + r) % 4) {
            case 0:
                t = QStringLiteral("\b品名 ") + QString::number(r);
                break;
            case 1:
                // For example column 1, row 4 holds 4 * 1.25 + 1 = 6 behind the leading tab.
                t = u'\t' + QString::number(r * 1.25 + c);
                break;
            case 2:
                t = QStringLiteral("=A") + QString::number(r) + QStringLiteral("*2+B1");
                break;
            default:
                t = QStringLiteral("\btext, with \"quotes\"");
            }
            if (r % 3 == 0)
                sheet.CellLines[4][c][r] = 0x19;
        }
    // The extent is taken from the filled cells rather than set by hand.
    sheet::RescanExtent(app);
}

void BM_WriteWorksheet_26x32000(benchmark::State& state)
{
    BenchApp b;
    fillMixed(b.app);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mvx"));
    for (auto _ : state) {
        const auto result = files::WriteWorksheet(b.app, path, 1, 26, 1, core::MaxRows);
        if (!result)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteWorksheet_26x32000)->Unit(benchmark::kMillisecond);

void BM_ReadWorksheet_26x32000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mvx"));
    {
        BenchApp source;
        fillMixed(source.app);
        if (!files::WriteWorksheet(source.app, path, 1, 26, 1, core::MaxRows)) {
            state.SkipWithError("write failed");
            // Without the file there is nothing to read, so the benchmark returns before its loop.
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BenchApp>();
        state.ResumeTiming();
        if (!files::ReadWorksheet(b->app, path))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(b->app.sheet.CellText[26][32000]);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadWorksheet_26x32000)->Unit(benchmark::kMillisecond);

} // namespace
