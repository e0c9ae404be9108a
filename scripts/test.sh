#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
TW_PACKAGES+=("${TW_WEB_PACKAGES[@]}" "${TW_BROWSER_PACKAGES[@]}")
# A build folder configured earlier without tests would otherwise pass with nothing run.
tw_setup -DTIDEWELL_TESTS=ON -DTIDEWELL_BENCH=ON

ctest --test-dir "$TW_BUILD_DIR" --output-on-failure -j2 --no-tests=error

# The whole suite again under AddressSanitizer, LeakSanitizer and UBSan (clang); then each
# fuzz target for a short run. What each check covers, and how to run it longer:
# docs/RELIABILITY.md.
TW_ASAN_DIR="$TW_BUILD_DIR/asan"
TW_BUILD_DIR="$TW_ASAN_DIR" tw_build -DCMAKE_CXX_COMPILER=clang++ -DTIDEWELL_TESTS=ON -DTIDEWELL_SANITIZE=ON
ASAN_OPTIONS="${ASAN_OPTIONS:-check_initialization_order=1:detect_stack_use_after_return=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  ctest --test-dir "$TW_ASAN_DIR" --output-on-failure -j2 --no-tests=error

TW_FUZZ_DIR="$TW_BUILD_DIR/fuzzers"
cmake -G Ninja -S "$TW_ROOT" -B "$TW_FUZZ_DIR" -DCMAKE_CXX_COMPILER=clang++ \
  -DTIDEWELL_TESTS=OFF -DTIDEWELL_FUZZ=ON -DTIDEWELL_SANITIZE=ON
cmake --build "$TW_FUZZ_DIR" --target fuzz_catalogue fuzz_settings fuzz_script_reader fuzz_recording
bash "$TW_ROOT/tests/fuzz/run.sh" "$TW_FUZZ_DIR" 25

# The web version: its simulator against the native one, and the game in a phone-sized
# headless Chromium (tests/web).
tw_build_web
bash "$TW_ROOT/tests/web/run.sh" "$TW_BUILD_DIR" "$TW_WEB_BUILD_DIR"
