#!/usr/bin/env bash
# Runs every fuzz target for a while, side by side, starting from its seeds in this folder.
# Usage: tests/fuzz/run.sh <fuzz build folder> [seconds per target, default 30]
# Inputs go up to 1 MiB, so that long ones (deep nesting, huge numbers) are tried too.
# New inputs the fuzzer finds go to a scratch corpus, never into the source tree; a crash
# leaves its input as <build>/fuzz/crash-* and fails the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run.sh <fuzz build folder> [seconds]}"
seconds="${2:-30}"
targets=(fuzz_catalogue fuzz_settings fuzz_script_reader fuzz_recording)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  (cd "$build/fuzz" &&
   ./"$target" -max_total_time="$seconds" -max_len=1048576 -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
     "$scratch/$target" "$here/$target" >"$scratch/$target.log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$target.log" | grep -o '[0-9]*$' || echo '?')"
  echo "$target: $status, $runs executions in ${seconds} s"
  [[ "$status" == ok ]] || tail -n 40 "$scratch/$target.log"
done
exit "$failed"
