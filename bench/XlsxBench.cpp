// Workbooks (.xlsx) of a full sheet: writing, and reading into the image the open command
// applies. Whole processes are timed beside the peers by bench/compare.sh.
#include "BenchApp.h"
#include "calc/Recalc.h"
#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "files/xlsx/XlsxReader.h"
#include "files/xlsx/XlsxWriter.h"
#include "sheet/SheetOps.h"
#include "state/App.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// 26 x 32000 cells: texts, numbers and formulas, ruled lines on every third row.
void fillMixed(App& app)
{
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= core::MaxRows; ++r) {
            QString& t = sheet.CellText[c][r];
            switch ((c + r) % 4) {
            case 0: t = QStringLiteral("\b品名 ") + QString::number(r); break;
            case 1: t = u'\t' + QString::number(r * 1.25 + c); break;
            case 2: t = QStringLiteral("=B") + QString::number(r) + QStringLiteral("*2+B1"); break;
            default: t = QStringLiteral("\btext ") + QString::number(c);
            }
            if (r % 3 == 0)
                sheet.CellLines[4][c][r] = 0x19;
        }
    sheet::RescanExtent(app);
    calc::RecalcAll(app);
}

void BM_WriteWorkbook_26x32000(benchmark::State& state)
{
    BenchApp b;
    fillMixed(b.app);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    for (auto _ : state) {
        if (!files::xlsx::WriteWorkbook(b.app, path, 1, 26, 1, core::MaxRows))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteWorkbook_26x32000)->Unit(benchmark::kMillisecond);

/// Reads the mixed sheet's workbook; `blocks`: the texts of numbers into text blocks, as a
/// batch run reads.
void readWorkbook(benchmark::State& state, bool blocks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    {
        BenchApp source;
        fillMixed(source.app);
        if (!files::xlsx::WriteWorkbook(source.app, path, 1, 26, 1, core::MaxRows)) {
            state.SkipWithError("write failed");
            return;
        }
    }
    for (auto _ : state) {
        core::TextBlocks texts;
        auto image = files::xlsx::ReadWorkbook(path, {}, {}, blocks ? &texts : nullptr);
        if (!image)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(image);
    }
}

void BM_ReadWorkbook_26x32000(benchmark::State& state)
{
    readWorkbook(state, false);
}
BENCHMARK(BM_ReadWorkbook_26x32000)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbookIntoBlocks_26x32000(benchmark::State& state)
{
    readWorkbook(state, true);
}
BENCHMARK(BM_ReadWorkbookIntoBlocks_26x32000)->Unit(benchmark::kMillisecond);

} // namespace
