// The graph of the largest sheet: a line chart of three columns over 32000 rows with labels.
#include "BenchApp.h"
#include "calc/Recalc.h"
#include "state/App.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "graph/Graph.h"
#include "fakes/FakePlatform.h"
#include "ui/chart/ChartBuilder.h"
#include "ui/chart/TfGp.h"

#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// 26 x 32000 cells: day labels in A, numbers elsewhere; the graph settings draw B..D of
/// every row as lines, labelled from A, with the legend and a title.
std::unique_ptr<BenchApp> fullSheet()
{
    auto b = std::make_unique<BenchApp>();
    App& app = b->app;
    core::Sheet& sheet = app.sheet;
    sheet.SheetRows = core::MaxRows;
    sheet::ResizeSheet(app);
    for (int r = 1; r <= sheet.SheetRows; ++r) {
        sheet.CellText[1][r] = QChar(core::TextMark) + QStringLiteral("日%1").arg(r);
        for (int c = 2; c <= core::MaxCols; ++c)
            sheet.CellText[c][r] =
                QChar(core::NumberMark) + QString::number((r * 37 + c * 101) % 1000 + 0.25 * c);
    }
    sheet::RescanExtent(app);
    calc::RecalcAll(app);
    sheet::ShowAllCells(app);
    app.pageLayout.txtHdr[1] = QStringLiteral("売上 &P");
    graph::GraphSettings& g = app.graph;
    g.rbGkind = 0;
    g.edClms = QStringLiteral("BCD");
    g.edRow1 = QStringLiteral("1");
    g.edRow2 = QString::number(core::MaxRows);
    g.cbXclm = 1;
    return b;
}

BenchApp& shared()
{
    static const std::unique_ptr<BenchApp> b = fullSheet();
    return *b;
}

/// BuildChart: the chart model of the settings and the Qt chart with its series and axes.
void BM_BuildChart_26x32000(benchmark::State& state)
{
    EnsureBenchApplication();
    BenchApp& b = shared();
    std::size_t points = 0;
    for (auto _ : state) {
        const graph::ChartModel model = graph::BuildChartModel(b.app);
        ui::GraphChart chart(model);
        points = model.series.size() * model.series.front().points.size();
        benchmark::DoNotOptimize(&chart);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_BuildChart_26x32000)->Unit(benchmark::kMillisecond);

/// The model alone: values through 15 digits and the label column's texts.
void BM_BuildChartModel_26x32000(benchmark::State& state)
{
    BenchApp& b = shared();
    for (auto _ : state) {
        const graph::ChartModel model = graph::BuildChartModel(b.app);
        benchmark::DoNotOptimize(model.series.data());
    }
}
BENCHMARK(BM_BuildChartModel_26x32000)->Unit(benchmark::kMillisecond);

/// The graph window showing it: built, shown at the main window's first size and painted
/// once, as its first showing does.
void BM_ShowGraphWindow_26x32000(benchmark::State& state)
{
    EnsureBenchApplication();
    BenchApp& b = shared();
    QWidget main;
    main.resize(600, 360);
    ui::TfGp window(b.app, &main);
    for (auto _ : state) {
        window.FormActivate();
        window.show();
        QCoreApplication::processEvents();
        const QImage shown = window.ActiveChart->grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        window.hide();
        window.FormClose();
    }
}
BENCHMARK(BM_ShowGraphWindow_26x32000)->Unit(benchmark::kMillisecond);

/// A pie of every row: 32000 slices with their labels and legend, drawn at the window's
/// first size.
void BM_DrawPie_32000(benchmark::State& state)
{
    EnsureBenchApplication();
    BenchApp& b = shared();
    b.app.graph.rbGkind = 3;
    b.app.graph.ckMarker = true;
    const graph::ChartModel model = graph::BuildChartModel(b.app);
    b.app.graph.rbGkind = 0;
    b.app.graph.ckMarker = false;
    for (auto _ : state) {
        const QImage image = ui::ChartImage(model, QSize(600, 360));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawPie_32000)->Unit(benchmark::kMillisecond);

} // namespace
