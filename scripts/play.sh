#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tw_setup

game="$TW_BUILD_DIR/app/tidewell"
if [[ ! -x "$game" ]]; then
  echo "The game was not built: $game is missing (see the configure output above)." >&2
  exit 1
fi
exec "$game" "$@"
