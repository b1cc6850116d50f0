// The file search over twenty CSV files of one megabyte each.
#include "BenchApp.h"
#include "state/App.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"
#include "tools/FileSearch.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

/// Twenty files of about 1 MB: rows of ten fields, one field in a thousand a hit.
const QTemporaryDir& files()
{
    // The twenty files are written once per process, and the directory is kept for the process's
    // lifetime.
    static const QTemporaryDir dir = [] {
        QTemporaryDir made;
        for (int f = 0; f < 20; ++f) {
            QByteArray bytes;
            int n = 0;
            // Rows are appended until the file reaches 1 MB, so each file ends on a whole row just
            // past that size.
            while (bytes.size() < 1024 * 1024) {
                for (int c = 0; c < 10; ++c) {
                    if (c > 0)
                        bytes += ',';
                    // n counts fields across rows, so every thousandth field is a hit; it is
                    // written as Needle while the search is for needle, so it matches only because
                    // case is ignored.
                    bytes += (++n % 1000 == 0) ? QByteArray("東京タワーNeedle") : "text" + QByteArray::number(n);
                }
                bytes += "\r\n";
            }
            QFile file(made.filePath(QStringLiteral("f%1.csv").arg(f)));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        return made;
    }();
    return dir;
}

void BM_FileSearch_20_files_1MB(benchmark::State& state)
{
    BenchApp b;
    App& app = b.app;
    tools::FileSearchDialogState& d = app.fileSearchDialog;
    d.txDir = files().path() + u'/';
    for (int f = 0; f < 20; ++f)
        d.lbFiles.append(QStringLiteral("f%1.csv").arg(f));
    d.cbStr = QStringLiteral("needle");
    d.optCase = tools::LetterCase::Ignored;
    for (auto _ : state) {
        app.sheet.Modified = false;
        tools::PrepareResultSheet(app);
        tools::SearchFiles(app);
    }
    // The hit count is taken from the result sheet's LastRow after the final iteration.
    state.counters["hits"] = app.sheet.LastRow;
}
BENCHMARK(BM_FileSearch_20_files_1MB)->Unit(benchmark::kMillisecond);

} // namespace
