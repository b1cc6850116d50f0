#!/bin/bash
# Builds the command fuzzer with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs it from the kept scripts for a while (default 60 seconds). New scripts go to a
# temporary corpus, findings beside it; the kept ones in fuzz/corpus/commands are not changed.
#   fuzz/run-commands.sh [seconds] [libFuzzer options]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
"$here/scripts/setup.sh"
if ! dpkg-query -W -f='${Status}' clang libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang libclang-rt-dev >&2
fi
build="$here/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMAVIX_BUILD_FUZZ=ON -DMAVIX_BUILD_TESTS=OFF -DMAVIX_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target command_fuzz
work=$(mktemp -d /tmp/mavix-command-fuzz.XXXXXX)
mkdir -p "$work/corpus" "$work/findings"
echo "corpus and findings: $work" >&2
"$build/fuzz/command_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -dict="$here/fuzz/commands.dict" -artifact_prefix="$work/findings/" -print_final_stats=1 \
    "$@" "$work/corpus" "$here/fuzz/corpus/commands"
