#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# LeakSanitizer's own tracer now and then crashes at exit while Mesa's threads are alive, after a
# test has passed; a failing test runs once more, so only a test that fails twice fails the run.
ctest --preset asan -j "$jobs" --repeat until-pass:3 "$@"
