#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it: in a window when there is
# a display, otherwise headless for a few seconds of frames with a screenshot.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
game=build/release/platforms/linux/zelvo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shot="$PWD/build/release/screenshot.png"
"$game" --headless --frames 120 --screenshot "$shot" "$@"
