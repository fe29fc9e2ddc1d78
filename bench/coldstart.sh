#!/usr/bin/env bash
# Cold start of the release game: `zelvo --headless --frames 1` under callgrind (instructions, split
# into the loader and Mesa, the database key derivation, initializeGame and the first frame) and
# its peak resident size, for a first run (empty data folder) and a second run (the same folder).
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export CCACHE_BASEDIR="$PWD"
cmake --preset release >/dev/null
cmake --build --preset release -j3 >/dev/null
game="$PWD/build/release/platforms/linux/zelvo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export EGL_PLATFORM=surfaceless LP_NUM_THREADS=2 ALSOFT_DRIVERS=null

inclusive() {  # the inclusive instructions of the first function matching $2 in callgrind file $1
  callgrind_annotate --inclusive=yes "$1" 2>/dev/null | grep -E "$2" | head -1 | awk '{gsub(",", "", $1); print $1 + 0}'
}

for run in first second; do
  out="$work/callgrind.$run"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$game" --headless --frames 1 --seed 1 \
    --data-dir "$work/cg" >/dev/null 2>&1
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
  init=$(inclusive "$out" 'ZelvoGameViewController::initializeGame\(\)')
  frame=$(inclusive "$out" 'ZelvoGameViewController::drawFrame\(\)')
  kdf=$(inclusive "$out" 'PKCS5_PBKDF2_HMAC|pbkdf2')
  mesa=$(inclusive "$out" '_dl_start|_dl_init|eglInitialize|HeadlessContext::create')
  rss=$(/usr/bin/time -f '%M' "$game" --headless --frames 1 --seed 1 --data-dir "$work/rss" 2>&1 >/dev/null | tail -1)
  printf '%-6s run: %12s instructions (limit 300000000); peak RSS %s kB (limit 153600)\n' "$run" "$total" "$rss"
  printf '        loader and Mesa %s, key derivation %s, initializeGame %s, first frame %s\n' \
    "${mesa:-0}" "${kdf:-0}" "${init:-0}" "${frame:-0}"
done
