#!/usr/bin/env bash
# Installs what is missing, builds twice (AddressSanitizer and UBSan; optimised without
# sanitizers, where freed memory is reused at once) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
# Paths under the checkout are hashed relative to it, so a clone in another folder hits the cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
jobs=$(nproc)
for preset in asan opt; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
ctest --preset asan -j "$jobs" "$@"
ctest --preset opt -j "$jobs" "$@"
