// Clipping long texts in right-aligned and centred columns.
#include "BenchApp.h"
#include "state/App.h"
#include "sheet/Display.h"
#include "files/NewSheet.h"
#include "sheet/SheetOps.h"
#include "fakes/FakePlatform.h"

#include <benchmark/benchmark.h>

namespace {

/// A text of n characters, every third one full-width, cut to the last ten units: almost
/// the whole text has to be dropped, as a right-aligned column does with a long entry.
void BM_CharsThatFit(benchmark::State& state)
{
    BenchApp b;
    App& app = b.app;
    const int n = int(state.range(0));
    QString text;
    for (int i = 0; i < n; ++i)
        text += i % 3 == 0 ? QChar(u'東') : QChar(u'a');
    const int px = sheet::TextPixels(app, text) - sheet::CharUnit(app, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::CharsThatFit(app, text, px));
    state.SetComplexityN(n);
}
BENCHMARK(BM_CharsThatFit)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

} // namespace
