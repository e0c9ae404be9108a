#!/usr/bin/env bash
# The web version's tests: the simulator built for node plays exactly as the native one,
# and the game plays in a phone-sized headless Chromium.
#   bash tests/web/run.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
set -euo pipefail
native="${1:?native build folder}"
web="${2:?web build folder}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$native/tidewell-sim" bot --level all --games 5 --json >"$work/native.json"
node "$web/tidewell-sim.js" bot --level all --games 5 --json >"$work/web.json"
if ! diff -u "$work/native.json" "$work/web.json" >"$work/diff"; then
  echo "web simulator: FAILED: its bot report differs from the native one:" >&2
  head -40 "$work/diff" >&2
  exit 1
fi
echo "web simulator: the bot report of every level matches the native one"

node "$here/PhoneBrowserTest.js" "$web/site" --chromium "${TIDEWELL_CHROMIUM:-/usr/bin/chromium}" >"$work/phone.log" || {
  cat "$work/phone.log" >&2
  exit 1
}
tail -1 "$work/phone.log"
