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
# Many entries spend part of their time waiting (on the disk, on sockets, on the programs they
# start), so two more entries than cores keep the cores busy: on 2 cores the sanitized suite took
# 296 s so, 388 s with one entry per core. Both suites run whatever the other's outcome (a failing
# sanitized entry must not hide the optimised suite); either failing fails the run.
status=0
ctest --preset asan -j $((jobs + 2)) "$@" || status=1
ctest --preset opt -j $((jobs + 2)) "$@" || status=1
exit "$status"
