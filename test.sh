#!/bin/bash
# Sets up what is missing, builds everything and runs every test; non-zero exit on any failure.
#   ./test.sh [--sanitize] [ctest options]
# --sanitize builds into build-sanitize with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, and fails on any report they make.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
build="$here/build"
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
timeout=120
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build="$here/build-sanitize"
    configure+=(-DMAVIX_SANITIZE=ON -DMAVIX_BUILD_BENCH=OFF)
    timeout=600
    # The test lists are read at build time, so the options hold for the build too.
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:suppressions=$here/tests/sanitizer/asan.supp
    export LSAN_OPTIONS=suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja "${configure[@]}"
fi
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build" && ctest --output-on-failure --timeout "$timeout" -j2 "$@"
