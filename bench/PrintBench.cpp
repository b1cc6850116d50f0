// Pagination of the largest sheet and one page drawn into a recording printer.
#include "BenchApp.h"
#include "state/App.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "print/PrintEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fixture whose constructor sets the font size to 10 before fullSheet shows any cell, so the
// pagination and the drawing both work with text at that size.
struct PrintBenchApp : BenchApp {
    PrintBenchApp() { app.sheet.FontSize = 10; }
};

/// 26 x 32000 cells of numbers and texts, a ruled line under every tenth row, a page break
/// every 500 rows, a header and a footer.
std::unique_ptr<PrintBenchApp> fullSheet()
{
    auto b = std::make_unique<PrintBenchApp>();
    App& app = b->app;
    core::Sheet& sheet = app.sheet;
    // SheetRows is set to the maximum before ResizeSheet, so the arrays are sized for every row
    // the loop below indexes.
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int c = 1; c <= core::MaxCols; ++c)
        for (int r = 1; r <= sheet.SheetRows; ++r) {
            // Even columns get a number text and the stored value r * c (B3 gives 6); odd columns
            // get a text.
            if (c % 2 == 0) {
                sheet.CellText[c][r] = QChar(core::NumberMark) + QString::number(r * c);
                sheet.CellValue[c][r] = r * c;
            } else {
                sheet.CellText[c][r] = QChar(core::TextMark) + QStringLiteral("東京%1").arg(r);
            }
            // Each cell is shown as soon as it is filled.
            sheet::ShowCell(app, c, r);
            if (r % 10 == 0)
                sheet.CellLines[4][c][r] = 0x10;
        }
    // Page breaks are kept as row-number strings: 500, 1000, and so on, which is 64 entries for
    // 32000 rows.
    for (int r = 500; r <= sheet.SheetRows; r += 500)
        sheet.PageBreaks.append(QString::number(r));
    app.pageLayout.txtHdr[1] = QStringLiteral("売上 &P");
    app.pageLayout.txtHdr[4] = QStringLiteral("&F");
    // layoutOf takes its print range from LastCol and LastRow, so the extent must be rescanned
    // after the fill.
    sheet::RescanExtent(app);
    return b;
}

PrintBenchApp& shared()
{
    // The sheet is built on first use, outside any timed loop, and both benchmarks then share it.
    static const std::unique_ptr<PrintBenchApp> b = fullSheet();
    return *b;
}

print::PrintLayout layoutOf(App& app, platform::FakePrinter& printer)
{
    print::PrintLayout layout;
    layout.range = {1, app.sheet.LastCol, 1, app.sheet.LastRow};
    print::PrepareLayout(app, printer, layout);
    return layout;
}

void BM_CountPages_26x32000(benchmark::State& state)
{
    PrintBenchApp& b = shared();
    // The layout is prepared once, outside the loop, so only CountPages is timed.
    const print::PrintLayout layout = layoutOf(b.app, b.fakes.printer);
    int pages = 0;
    for (auto _ : state) {
        pages = print::CountPages(b.app, layout);
        benchmark::DoNotOptimize(pages);
    }
    // The page count from the last iteration is reported as a counter.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPages_26x32000)->Unit(benchmark::kMillisecond);

void BM_PrintPage_Recording(benchmark::State& state)
{
    PrintBenchApp& b = shared();
    const print::PrintLayout layout = layoutOf(b.app, b.fakes.printer);
    const int top = 1001;
    // The page starts at row 1001, and PageBottom gives its last row, so the rows counter is
    // bottom - top + 1.
    const int bottom = print::PageBottom(b.app, layout, top);
    for (auto _ : state) {
        // The recording log is cleared on each iteration, so it does not grow from one iteration
        // to the next.
        b.fakes.printer.log.clear();
        print::PrintPage(b.app, b.fakes.printer, b.fakes.printer, layout, top, 3, bottom, false);
    }
    state.counters["rows"] = bottom - top + 1;
    state.counters["columns"] = layout.range.right;
}
BENCHMARK(BM_PrintPage_Recording)->Unit(benchmark::kMicrosecond);

} // namespace
