#!/usr/bin/env bash
# Shared by play.sh and test.sh: installs what the project needs on Debian 12, then
# configures and builds into build/. Source it, then call tw_setup.

TW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TW_BUILD_DIR="${TW_BUILD_DIR:-$TW_ROOT/build}"
TW_WEB_BUILD_DIR="${TW_WEB_BUILD_DIR:-$TW_ROOT/build-web}"

# Build tools, libraries, the font, and what the screen tests drive the game with
# (`file`: CPack needs it to list the package's library dependencies).
TW_PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config file
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  fonts-dejavu-core xvfb xdotool imagemagick librsvg2-common
  # clang with its sanitizer and fuzzer runtimes: the checks in docs/RELIABILITY.md.
  clang libclang-rt-14-dev
)

# The web version: the WebAssembly compiler, acorn for its optimiser (node comes with
# emscripten), fontTools to cut the fonts down. The browser test drives Debian's Chromium.
TW_WEB_PACKAGES=(emscripten node-acorn python3-fonttools)
TW_BROWSER_PACKAGES=(chromium)

tw_missing_packages() {
  local pkg status
  for pkg in "${TW_PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)"
    # "ii " is installed; anything else (absent, removed, half-configured) needs installing.
    [[ "$status" == ii* ]] || printf '%s\n' "$pkg"
  done
}

tw_install_packages() {
  local missing
  mapfile -t missing < <(tw_missing_packages)
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "Missing packages. Install them with:" >&2
    echo "sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Extra arguments go to the configure step (e.g. -DTIDEWELL_TESTS=ON).
tw_build() {
  cmake -G Ninja -S "$TW_ROOT" -B "$TW_BUILD_DIR" "$@"
  cmake --build "$TW_BUILD_DIR"
}

tw_setup() {
  tw_install_packages
  tw_build "$@"
}

# The web version (docs/WEB.md) in build-web/: the page in site/, tidewell-sim.js for node.
tw_build_web() {
  emcmake cmake -G Ninja -S "$TW_ROOT" -B "$TW_WEB_BUILD_DIR" -DTIDEWELL_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$TW_WEB_BUILD_DIR"
}
