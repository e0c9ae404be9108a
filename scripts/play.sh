#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tw_setup

for game in "$TW_BUILD_DIR/app/tidewell" "$TW_BUILD_DIR/tools/tidewell-demo"; do
  if [[ -x "$game" ]]; then
    exec "$game" "$@"
  fi
done
echo "The game is not built yet: neither build/app/tidewell nor build/tools/tidewell-demo exists." >&2
exit 1
