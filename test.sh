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
done
cmake --build --preset asan -j "$jobs"
# Many entries spend part of their time waiting (on the disk, on sockets, on the programs they
# start), so two more entries than cores keep the cores busy: on 2 cores the sanitized suite took
# 296 s so, 388 s with one entry per core. The sanitized suite still leaves a third of two cores
# idle, which the optimised build fills: it is built while that suite runs. Each suite's lines
# carry its name; both suites run whatever the other's outcome, and either failing fails the run.
status=0
ctest --preset asan -j $((jobs + 2)) "$@" 2>&1 | sed -u 's/^/asan: /' &
asan=$!
if cmake --build --preset opt -j "$jobs"; then
  ctest --preset opt -j $((jobs + 2)) "$@" 2>&1 | sed -u 's/^/opt: /' || status=1
else
  status=1
fi
wait "$asan" || status=1
exit "$status"
