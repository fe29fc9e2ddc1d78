#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it: in a window when there is
# a display; otherwise the game is walked headless from its title into the first level, a few
# strokes are dug there, and that frame is the screenshot. Only the game, its content and the
# walk are built: no tests, no benchmarks, no other developer programs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zelvo zelvo_content zelvo_playthrough
game=build/release/platforms/linux/zelvo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "no display: walking the game headless into its first level"
shot="$PWD/build/release/screenshot.png"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -f "$shot"
# The walk lists what it found on the way; the screenshot is what counts here. Without a display
# there is no one to hear it either: OpenAL's null output plays the sounds into nothing, where the
# sound card's absence filled the log with errors and left every sound group empty.
ALSOFT_DRIVERS=null build/release/tools/playthrough/zelvo_playthrough --keep-going --data-dir "$data" --shot-after-dig "$shot" |
  grep -v "^  " || true
if [ ! -f "$shot" ]; then
  echo "play.sh: the walk did not reach a dug level; no screenshot" >&2
  exit 1
fi
echo "screenshot: $shot"
