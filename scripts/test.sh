#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# A build folder configured earlier without tests would otherwise pass with nothing run.
tw_setup -DTIDEWELL_TESTS=ON -DTIDEWELL_BENCH=ON

ctest --test-dir "$TW_BUILD_DIR" --output-on-failure -j2 --no-tests=error
