// Painting of the main window's grid.
#include "BenchApp.h"
#include "fakes/FakePlatform.h"
#include "files/Csv.h"
#include "files/NewSheet.h"
#include "platform/qt/QtTextMeasure.h"
#include "sheet/Display.h"
#include "sheet/SheetOps.h"
#include "ui/window/TF.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

/// A full sheet: 26 x 32000 numbers and texts, ruled lines on every cell of the first screens,
/// a page break every 50 rows.
struct FullSheetWindow {
    // The whole window and sheet are built in the constructor, before any timing, so the benchmark
    // measures only the paint.
    FullSheetWindow()
    {
        // A Qt application must exist before any widget is created.
        EnsureBenchApplication();
        services = fakes.services();
        // The fake platform services are used, with the real Qt text measure in place of the fake
        // one, so the grid measures text as the screen does. measure is declared before app and so
        // outlives it.
        services.measure = &measure;
        app = std::make_unique<App>(services);
        window = std::make_unique<ui::TF>(*app);
        window->resize(1280, 800);
        // The window is resized and shown so that the viewport has its final size before painting.
        window->show();
        core::Sheet& sheet = app->sheet;
        sheet.SheetRows = core::MaxRows;
        sheet::ResizeSheet(*app);
        for (int c = 1; c <= core::MaxCols; ++c)
            for (int r = 1; r <= core::MaxRows; ++r) {
                // When (c + r) is a multiple of 3 the cell gets a text; otherwise it gets the
                // number c * 1000.5 + r. B3 has c + r = 5, so it gets 2004.
                if ((c + r) % 3 == 0) {
                    sheet.CellText[c][r] =
                        QChar(core::TextMark) + QStringLiteral("項目") + QString::number(r);
                } else {
                    const double v = c * 1000.5 + r;
                    sheet.CellText[c][r] = QChar(core::NumberMark) + QString::number(v);
                    sheet.CellValue[c][r] = v;
                }
                // The code's high nibble is 1 to 7 and its low nibble 0 to 15, so it fits in a
                // byte (at most 127). For A1 it is (2 + 1) * 16 + 1 = 49.
                const auto code = std::uint8_t(((c + r) % 7 + 1) * 16 + (c * r) % 16);
                sheet.CellLines[4][c][r] = code;
                // Even columns also get the same code in CellLines[1].
                if (c % 2 == 0)
                    sheet.CellLines[1][c][r] = code;
            }
        // Each 50th row gets the page-break mark in CellLines[5] on all 26 columns, which makes
        // 640 rows.
        for (int r = 50; r <= core::MaxRows; r += 50)
            for (int c = 1; c <= core::MaxCols; ++c)
                sheet.CellLines[5][c][r] = core::PageBreakMark;
        sheet.LastCol = core::MaxCols;
        sheet.LastRow = core::MaxRows;
        // Headers and cells are prepared, and pending events are processed, so layout work is done
        // before the first timed paint.
        sheet::RefreshHeaders(*app);
        sheet::ShowAllCells(*app);
        QCoreApplication::processEvents();
    }
    platform::FakePlatform fakes;
    platform::QtTextMeasure measure;
    platform::Services services;
    std::unique_ptr<App> app;
    // window is declared last, so it is destroyed first, before the App it was built from.
    std::unique_ptr<ui::TF> window;
};

void BM_PaintVisibleGrid(benchmark::State& state)
{
    // The window is built once, outside the timed loop.
    FullSheetWindow full;
    QWidget* viewport = full.window->grid()->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    int cells = 0;
    for (auto _ : state) {
        // Each iteration repaints the whole viewport into the same image.
        QPainter painter(&image);
        viewport->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    const QTableView* grid = full.window->grid();
    // The visible cells are counted after the loop. rowAt and columnAt give the zero-based index
    // at the last pixel, and +1 turns it into a count; where no row or column lies there they
    // return -1, so the count is 0.
    cells = (grid->rowAt(viewport->height() - 1) + 1) * (grid->columnAt(viewport->width() - 1) + 1);
    state.counters["visible_cells"] = cells;
}
BENCHMARK(BM_PaintVisibleGrid)->Unit(benchmark::kMillisecond);

/// csv32k.csv of ../shared/perf/gen.py, built the same way: 32000 rows of 26 columns of ids,
/// codes, Japanese city names and texts, integers, decimals and words (a few quoted), about
/// 4% of the cells empty.
QByteArray mixedCsv()
{
    static const char* const cities[] = {"東京", "大阪", "名古屋", "福岡", "札幌",
                                         "横浜", "京都", "神戸",   "仙台", "広島"};
    static const char* const texts[] = {"大阪 本社",   "東京 支店",   "営業部",   "経理部",
                                        "開発部",      "名古屋 工場", "品質管理", "人事部",
                                        "福岡 営業所", "総務"};
    static const char* const words[] = {"alpha", "beta",  "gamma", "delta", "ok",     "n/a",
                                        "red",   "green", "blue",  "open",  "closed", "pending",
                                        "Item",  "note",  "x",     "yes",   "no"};
    static const char* const quoted[] = {"\"Smith, J.\"", "\"say \"\"hi\"\"\"", "\"a, b, c\"",
                                         "\"Tokyo, JP\"", "\"1,234\""};
    enum Kind { Id, Code, City, Text, Int, Dec1, Dec2, Dec3, Signed, Word };
    static const Kind kinds[26] = {Id,   Code, City, Text, Int,  Dec2, Signed, Word, Int,
                                   Dec2, City, Int,  Word, Dec1, Int,  Signed, Text, Int,
                                   Dec2, Word, Int,  Dec3, City, Int,  Word,   Dec2};
    // A fixed seed makes each run produce the same file.
    std::mt19937 rng(20240601);
    // below(n) gives 0 to n-1 by taking the generator's output modulo n.
    const auto below = [&](int n) { return int(rng() % unsigned(n)); };
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    QByteArray csv;
    // About 6 MiB is reserved up front so that the byte array seldom needs to grow while the file
    // is built.
    csv.reserve(6 * 1024 * 1024);
    for (int r = 0; r < 32000; ++r) {
        for (int c = 0; c < 26; ++c) {
            // The comma is written before the skip test, so an empty cell still keeps its column
            // position.
            if (c > 0)
                csv += ',';
            const Kind kind = kinds[c];
            // Id cells are never empty; any other cell is left empty 4 times in 100.
            if (kind != Id && below(100) < 4)
                continue;
            switch (kind) {
            case Id: csv += QByteArray::number(r + 1); break;
            case Code:
                // The code number is padded with zeros to four digits, so 42 gives "SKU-0042".
                csv += "SKU-" + QByteArray::number(below(10000)).rightJustified(4, '0');
                break;
            case City: csv += cities[below(10)]; break;
            case Text: csv += texts[below(10)]; break;
            case Int: {
                // A limit is drawn first and then a value below it: a limit of 1000 gives 0 to
                // 999.
                static const int limits[] = {10, 1000, 100000};
                csv += QByteArray::number(below(limits[below(3)]));
                break;
            }
            case Dec1: csv += QByteArray::number(uniform(0, 100), 'f', 1); break;
            case Dec2: csv += QByteArray::number(uniform(0, 10000), 'f', 2); break;
            case Dec3: csv += QByteArray::number(uniform(0, 10), 'f', 3); break;
            case Signed: csv += QByteArray::number(uniform(-500, 500), 'f', 2); break;
            // 3 times in 100 a pre-quoted entry is written (with commas or doubled quotes);
            // otherwise a plain word is written.
            case Word: csv += below(100) < 3 ? quoted[below(5)] : words[below(17)]; break;
            }
        }
        csv += '\n';
    }
    return csv;
}

/// Opening the mixed 32000 x 26 sheet (csv32k) in the main window, up to the first paint of
/// its grid. The window exists before (start-up is not timed).
void BM_OpenFullSheetInWindow_FirstPaint(benchmark::State& state)
{
    EnsureBenchApplication();
    // The temporary directory, and the file in it, are removed when the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("csv32k.csv"));
    {
        QFile file(path);
        // The file is written once, before the loop; if writing fails the benchmark is skipped
        // with an error.
        if (!file.open(QIODevice::WriteOnly) || file.write(mixedCsv()) < 0)
            state.SkipWithError("the file was not written");
    }
    for (auto _ : state) {
        // Building the services, App and window, resetting the sheet and processing events all
        // happen with timing paused, so only the open and the first paint are measured.
        state.PauseTiming();
        platform::FakePlatform fakes;
        platform::QtTextMeasure measure;
        platform::Services services = fakes.services();
        services.measure = &measure;
        auto app = std::make_unique<App>(services);
        auto window = std::make_unique<ui::TF>(*app);
        window->resize(1280, 800);
        window->show();
        files::ResetSheetState(*app);
        QCoreApplication::processEvents();
        QWidget* viewport = window->grid()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        // The timed part: open the CSV, let the window process the resulting events, and render
        // the viewport once.
        files::OpenCsv(*app, path);
        QCoreApplication::processEvents();
        QPainter painter(&image);
        viewport->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        // The row count is checked with timing paused; any count other than 32000 marks the run as
        // failed.
        if (app->sheet.LastRow != 32000)
            state.SkipWithError("the file did not load");
        // The window is released before the App, because it was built from the App.
        window.reset();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFullSheetInWindow_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
