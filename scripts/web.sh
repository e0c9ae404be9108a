#!/usr/bin/env bash
# Installs what is missing, builds the web version into build-web/ and serves it.
#   bash scripts/web.sh [--build-only] [--port N]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build_only=0
port=8000
while (($#)); do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) echo "usage: bash scripts/web.sh [--build-only] [--port N]"; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

TW_PACKAGES=(cmake ninja-build nlohmann-json3-dev fonts-dejavu-core "${TW_WEB_PACKAGES[@]}")
tw_install_packages
tw_build_web

if ((build_only)); then
  echo "Built the web version in $TW_WEB_BUILD_DIR/site"
  exit 0
fi
exec node "$TW_ROOT/platform/web/serve.js" "$TW_WEB_BUILD_DIR/site" --port "$port"
