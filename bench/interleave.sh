#!/bin/bash
# Compares two builds of the benchmarks in one run: their runs alternate, so that a change of
# the machine's speed during the run falls on both alike; prints each benchmark's median real
# time per build and the ratio. Nothing else should run meanwhile.
#   bench/interleave.sh BASE_BENCH CHANGED_BENCH [ROUNDS] [FILTER]
set -euo pipefail
base=${1:?the base build's mavix_bench}
changed=${2:?the changed build's mavix_bench}
rounds=${3:-5}
filter=${4:-.}
work=$(mktemp -d)
for ((i = 1; i <= rounds; ++i)); do
    for side in base changed; do
        bin=$base
        [ "$side" = changed ] && bin=$changed
        "$bin" --benchmark_filter="$filter" --benchmark_format=json \
            --benchmark_out="$work/$side-$i.json" --benchmark_out_format=json >/dev/null
    done
done
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys, collections
work, rounds = sys.argv[1], int(sys.argv[2])
times = {"base": collections.defaultdict(list), "changed": collections.defaultdict(list)}
units = {}
for side in times:
    for i in range(1, rounds + 1):
        for b in json.load(open(f"{work}/{side}-{i}.json"))["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration":
                continue
            times[side][b["name"]].append(b["real_time"])
            units[b["name"]] = b["time_unit"]
print(f"{'benchmark':58} {'base':>12} {'changed':>12} {'ratio':>7}   (medians of {rounds})")
for name in times["base"]:
    if name not in times["changed"]:
        continue
    a, b = statistics.median(times["base"][name]), statistics.median(times["changed"][name])
    print(f"{name[:58]:58} {a:10.3f}{units[name]:>2} {b:10.3f}{units[name]:>2} {b / a:7.2f}")
PY
rm -rf "$work"
