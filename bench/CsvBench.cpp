/*
 * Times opening and writing a large CSV file of 32000 rows by 26 columns. bigCsv builds the bytes
 * in memory, and bigCsvPath writes them once into a temporary directory held in a static. Every
 * benchmark in the process therefore reads the same file. The open benchmark builds a fresh app
 * per iteration outside the timing and reports throughput from the file's size. The write
 * benchmark loads the file once and writes its values repeatedly.
 */
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "files/Csv.h"
#include "fakes/FakePlatform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A full sheet as a user's export brings it: integers, decimals, ASCII and Japanese texts,
/// a quoted field now and then; 5.6 MB of UTF-8.
QByteArray bigCsv()
{
    static const char* const japanese[] = {"東京都",     "大阪",   "りんご",
                                           "商品コード", "ｶﾅ入力", "表計算"};
    QByteArray csv;
    // About 6 MB is reserved so that appending the roughly 5.6 MB of fields does not reallocate.
    csv.reserve(6 * 1024 * 1024);
    for (int r = 1; r <= 32000; ++r) {
        for (int c = 1; c <= 26; ++c) {
            if (c > 1)
                csv += ',';
            const int n = r * 31 + c * 7;
            // The field kind cycles with (r + c) % 5; for example row 1, column 4 gives 0 and the
            // integer (31 + 28) % 10000 = 59.
            switch ((r + c) % 5) {
            case 0:
                csv += QByteArray::number(n % 10000);
                break;
            case 1:
                csv += QByteArray::number(n % 100) + '.' + QByteArray::number(n % 10);
                break;
            case 2:
                csv += "item" + QByteArray::number(n % 1000);
                break;
            case 3:
                csv += japanese[n % 6];
                break;
            default:
                // Only when n is a multiple of 7 is the field a quoted text holding a comma;
                // otherwise it is a negative integer.
                csv += (n % 7 == 0) ? QByteArray("\"a,b\"") : QByteArray::number(-(n % 1000));
            }
        }
        csv += "\r\n";
    }
    return csv;
}

/// The big file, written once per run.
const QString& bigCsvPath()
{
    // The directory is a function static, so the file lasts until the process ends and is removed
    // with it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.csv"));
        QFile file(p);
        // If the file cannot be opened, the path is returned anyway, and the open benchmark's row
        // check then skips with an error.
        if (file.open(QIODevice::WriteOnly))
            file.write(bigCsv());
        return p;
    }();
    return path;
}

void BM_OpenCsv_32000x26(benchmark::State& state)
{
    const QString& path = bigCsvPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BenchApp>();
        state.ResumeTiming();
        files::OpenCsv(b->app, path);
        benchmark::DoNotOptimize(b->app.sheet.GridText[26][32000]);
        state.PauseTiming();
        // The row check runs while timing is paused.
        if (b->app.sheet.LastRow != 32000)
            state.SkipWithError("the file did not load");
        b.reset();
        state.ResumeTiming();
    }
    // Throughput is the iteration count times the file's size on disk.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_OpenCsv_32000x26)->Unit(benchmark::kMillisecond);

void BM_WriteCsv_Values_32000x26(benchmark::State& state)
{
    BenchApp b;
    files::OpenCsv(b.app, bigCsvPath());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("values.csv"));
    for (auto _ : state) {
        // Each iteration writes the loaded 26 columns by 32000 rows to the same output path.
        const auto written = files::WriteCsv(b.app, out, 1, 26, 3, 1, 32000);
        if (!written.ok())
            state.SkipWithError("the file was not written");
    }
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}
BENCHMARK(BM_WriteCsv_Values_32000x26)->Unit(benchmark::kMillisecond);

} // namespace
