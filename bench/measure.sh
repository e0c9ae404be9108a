#!/usr/bin/env bash
# Prints every performance figure of docs/PERFORMANCE.md for an existing build folder.
# Builds nothing. Usage: bench/measure.sh BUILD_DIR [CPU]
#   BUILD_DIR  configured with -DTIDEWELL_BENCH=ON and built (tidewell-bench, tidewell-sim,
#              app/tidewell)
#   CPU        the core the timed runs are pinned to (default 2)
# Needs xvfb-run and xdotool for the desktop figures; without them those are skipped.
set -euo pipefail

build="${1:?usage: bench/measure.sh BUILD_DIR [CPU]}"
cpu="${2:-2}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
pin=(taskset -c "$cpu")
command -v taskset >/dev/null || pin=()

for program in tidewell-bench tidewell-sim tidewell-floor app/tidewell; do
    [[ -x "$build/$program" ]] || { echo "measure: $build/$program is not built" >&2; exit 1; }
done

echo "== machine"
lscpu | grep -E "^(Model name|CPU\(s\)):" | sed 's/  */ /g'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (numbers are only comparable on a quiet machine)"

echo "== game logic, headless (tidewell-bench)"
"${pin[@]}" "$build/tidewell-bench" --benchmark_filter="${TIDEWELL_BENCH_FILTER:-BM_}" \
    --benchmark_repetitions=1 --benchmark_counters_tabular=true

echo "== simulator: greedy bot, every level, 5 games each, one core"
levels=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["levels"]))' "$here/../assets/levels.json")
start=$(date +%s.%N)
"${pin[@]}" "$build/tidewell-sim" bot --level all --games 5 >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$levels" \
    'BEGIN { t = e - s; printf "sim_seconds %.2f s\nsim_levels_per_second %.0f levels/s (%d games)\n", t, n * 5 / t, n * 5 }'

echo "== simulator: the same games in one worker per core"
cores=$(nproc)
start=$(date +%s.%N)
"$build/tidewell-sim" bot --level all --games 5 --jobs "$cores" >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$levels" -v c="$cores" \
    'BEGIN { t = e - s; printf "sim_jobs_seconds %.2f s\nsim_jobs_levels_per_second %.0f levels/s (%d workers)\n", t, n * 5 / t, c }'

echo "== desktop game at 540x960 under Xvfb"
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/measure_desktop.py" "$build/app/tidewell" \
        --size 540x960 --seconds 10 --without-report
    echo "== the floor (an SDL loop doing nothing, sound device open) and start-up on one core"
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/measure_floor.py" "$build" --cpu "$cpu"
else
    echo "skipped: xvfb-run and xdotool are needed"
fi
