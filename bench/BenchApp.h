#pragma once

#include "fakes/FakePlatform.h"
#include "files/NewSheet.h"
#include "state/App.h"

/// Makes the widget benchmarks' QApplication on first use; main destroys it after the run.
/// Benchmarks without widgets run without it, in a process that has no Qt threads.
void EnsureBenchApplication();

/// A new sheet over fake services, as every benchmark of the core starts.
struct BenchApp {
    BenchApp() { files::ResetSheetState(app); }
    platform::FakePlatform fakes;
    App app{fakes.services()};
};
