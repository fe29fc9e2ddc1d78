#!/usr/bin/env bash
# Cold start of the release game: `zelvo --headless --frames 1` under callgrind (instructions,
# split by where they go) and its peak resident size, for a first run (empty data folder, and an
# empty Mesa shader cache, as after installation) and a second run (the same folder and cache).
# The cache is the bench's own: the machine's is shared with every other GL program run here.
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export CCACHE_BASEDIR="$PWD"
cmake --preset release >/dev/null
cmake --build --preset release -j3 >/dev/null
game="$PWD/build/release/platforms/linux/zelvo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export EGL_PLATFORM=surfaceless LP_NUM_THREADS=2 ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DIR="$work/mesa-cache"

inclusive() {  # the inclusive instructions of the costliest function matching $2 in callgrind file $1
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null | grep -E "$2" | head -1 | awk '{gsub(",", "", $1); print $1 + 0}'
}

for run in first second; do
  out="$work/callgrind.$run"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$game" --headless --frames 1 --seed 1 \
    --data-dir "$work/cg" >/dev/null 2>&1
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
  loader=$(inclusive "$out" 'rtld.c:_dl_start ')
  context=$(inclusive "$out" 'HeadlessContext::create\(')
  threads=$(inclusive "$out" 'pthread_create.c:start_thread ')
  jit=$(inclusive "$out" 'llvm::MCJIT::generateCodeForModule')
  kdf=$(inclusive "$out" 'PKCS5_PBKDF2_HMAC|pbkdf2')
  appear=$(inclusive "$out" 'ZelvoGameViewController::viewWillAppear\(')
  init=$(inclusive "$out" 'ZelvoGameViewController::initializeGame\(\)')
  frame=$(inclusive "$out" 'ZelvoGameViewController::drawFrame\(\)')
  rss=$(/usr/bin/time -f '%M' "$game" --headless --frames 1 --seed 1 --data-dir "$work/rss" 2>&1 >/dev/null | tail -1)
  printf '%-6s run: %12s instructions (limit 300000000); peak RSS %s kB (limit 153600)\n' "$run" "$total" "$rss"
  printf '        loader %s, EGL display and context %s, Mesa rasterizer threads %s\n' \
    "${loader:-0}" "${context:-0}" "${threads:-0}"
  printf '        initializeGame %s, its first present %s, first frame %s\n' \
    "${init:-0}" "$((${appear:-0} - ${init:-0}))" "${frame:-0}"
  printf '        of which shader code generation (Mesa JIT) %s; database key derivation %s\n' \
    "${jit:-0}" "${kdf:-0}"
done
