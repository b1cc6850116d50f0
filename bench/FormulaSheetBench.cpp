// Edits on the full formula sheet of the performance workloads (formulas32k.csv of
// ../shared/perf/gen.py, built here the same way): 32000 rows, numbers in A..C, per-row
// formulas in D..H, a running total in I (a 32000-deep chain) and whole-column COUNTIF, SUM,
// COUNT and COUNTA in J1..J6: 192,006 formulas. The sheet is opened as its CSV file is, so
// every edit starts from the state an opened file leaves.
#include "edit/Entry.h"
#include "edit/InsertDelete.h"
#include "edit/Paste.h"
#include "fakes/FakePlatform.h"
#include "files/Csv.h"
#include "files/NewSheet.h"
#include "state/App.h"
#include "tools/Replace.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

/// A CSV field as Python's csv module writes it: quoted when it holds a comma or a quote.
QByteArray field(QByteArray text)
{
    if (!text.contains(',') && !text.contains('"'))
        return text;
    return '"' + text.replace("\"", "\"\"") + '"';
}

/// The lines of formulas32k.csv: the layout of gen.py, numbers from a fixed seed.
QByteArray formulaSheetCsv()
{
    std::mt19937 rng(20240601);
    const auto range = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(rng);
    };
    static const char* const aggregates[] = {"=COUNTIF(A:A,\">500\")",
                                             "=COUNTIF(B:B,\"<100\")",
                                             "=COUNTIF(C:C,5)",
                                             "=SUM(D:H)",
                                             "=COUNT(A:I)",
                                             "=COUNTA(A:C)"};
    QByteArray csv;
    csv.reserve(8 * 1024 * 1024);
    for (int r = 1; r <= 32000; ++r) {
        const QByteArray n = QByteArray::number(r);
        const QByteArray fields[] = {
            QByteArray::number(range(1, 1000)),
            QByteArray::number(std::uniform_real_distribution<double>(0, 200)(rng), 'f', 2),
            QByteArray::number(range(1, 10)),
            "=A" + n + "+B" + n + "*C" + n,
            "=SUM(A" + n + ":C" + n + ")",
            "=ROUND(D" + n + "/3,2)",
            "=MOD(INT(E" + n + "),7)+ABS(B" + n + "-C" + n + ")",
            "=COUNTIF(A" + n + ":C" + n + ",\">50\")+COUNT(D" + n + ":G" + n + ")",
            r == 1 ? QByteArray("=A1") : "=I" + QByteArray::number(r - 1) + "+A" + n};
        for (const QByteArray& f : fields)
            csv += field(f) + ',';
        csv.chop(1);
        if (r <= 6)
            csv += ',' + field(aggregates[r - 1]);
        csv += '\n';
    }
    return csv;
}

const QString& formulaSheetPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("formulas32k.csv"));
        QFile file(p);
        if (file.open(QIODevice::WriteOnly))
            file.write(formulaSheetCsv());
        return p;
    }();
    return path;
}

/// The opened sheet; a benchmark whose sheet did not load whole is skipped with an error.
struct FormulaSheet {
    explicit FormulaSheet(benchmark::State& state)
    {
        files::ResetSheetState(app);
        files::OpenCsv(app, formulaSheetPath());
        if (app.sheet.LastRow == 32000 && app.sheet.LastCol == 10)
            return;
        std::fprintf(stderr, "loaded %d x %d\n", app.sheet.LastCol, app.sheet.LastRow);
        state.SkipWithError("the sheet did not load");
    }
    platform::FakePlatform fakes;
    App app{fakes.services()};
};

/// Enters a number into C16000: its row's formulas, COUNTIF(C:C,5) and SUM(D:H) depend on it.
void BM_FormulaSheet_Entry_FewDependents(benchmark::State& state)
{
    FormulaSheet b(state);
    b.app.grid.col = 3;
    b.app.grid.row = 16000;
    int k = 0;
    for (auto _ : state) {
        edit::CommitEntry(b.app, QString::number(++k % 10 + 1));
        benchmark::DoNotOptimize(b.app.sheet.GridText[4][16000]); // D16000
        benchmark::DoNotOptimize(b.app.sheet.GridText[10][3]);    // J3 = COUNTIF(C:C,5)
    }
}
BENCHMARK(BM_FormulaSheet_Entry_FewDependents)->Unit(benchmark::kMillisecond);

/// Enters a number into A1, which feeds the running total I1..I32000.
void BM_FormulaSheet_Entry_Chain(benchmark::State& state)
{
    FormulaSheet b(state);
    b.app.grid.col = 1;
    b.app.grid.row = 1;
    int k = 0;
    for (auto _ : state) {
        edit::CommitEntry(b.app, QString::number(++k % 2 ? 700 : 300));
        benchmark::DoNotOptimize(b.app.sheet.GridText[9][32000]); // I32000
    }
}
BENCHMARK(BM_FormulaSheet_Entry_Chain)->Unit(benchmark::kMillisecond);

/// The paste command: 1000 rows of all 26 columns copied inside the sheet to row 2001, from
/// two sources in turn so that every paste changes the values below.
void BM_FormulaSheet_Paste_26x1000(benchmark::State& state)
{
    FormulaSheet b(state);
    int k = 0;
    for (auto _ : state) {
        const int top = ++k % 2 ? 2 : 5002;
        b.app.grid.selection = core::CellBlock{1, core::MaxCols, top, top + 999};
        edit::SetCopySource(b.app);
        b.app.grid.col = 1;
        b.app.grid.row = 2001;
        b.app.grid.selection = core::CellBlock{1, 1, 2001, 2001};
        edit::Paste(b.app);
        benchmark::DoNotOptimize(b.app.sheet.GridText[9][32000]);
    }
}
BENCHMARK(BM_FormulaSheet_Paste_26x1000)->Unit(benchmark::kMillisecond);

/// The insert command: one row at row 16000; every iteration on a freshly opened sheet
/// (opening is not timed).
void BM_FormulaSheet_InsertRow(benchmark::State& state)
{
    auto b = std::make_unique<FormulaSheet>(state);
    for (auto _ : state) {
        App& app = b->app;
        app.grid.col = 1;
        app.grid.row = 16000;
        app.grid.selection = core::CellBlock{1, 1, 16000, 16000};
        app.insertDialog.tag = edit::InsertDialogState::TagInsert;
        app.insertDialog.setDirection(edit::InsertDialogState::Rows);
        app.insertDialog.txtNum = 1;
        edit::RunInsert(app);
        benchmark::DoNotOptimize(app.sheet.GridText[9][32000]);
        state.PauseTiming();
        b = std::make_unique<FormulaSheet>(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormulaSheet_InsertRow)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Replace all over column C: every 5 becomes 6, and back in the next iteration (3,200 cells).
void BM_FormulaSheet_ReplaceAll(benchmark::State& state)
{
    FormulaSheet b(state);
    int k = 0;
    for (auto _ : state) {
        const bool forth = ++k % 2;
        tools::ReplaceInRange(b.app, core::CellBlock{3, 3, 1, 32000},
                              forth ? QStringLiteral("5") : QStringLiteral("6"),
                              forth ? QStringLiteral("6") : QStringLiteral("5"), true);
        benchmark::DoNotOptimize(b.app.sheet.GridText[10][3]);
    }
}
BENCHMARK(BM_FormulaSheet_ReplaceAll)->Unit(benchmark::kMillisecond);

} // namespace
