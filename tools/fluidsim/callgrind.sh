#!/usr/bin/env bash
# Counts the instructions of the fluid step with callgrind: fluidsim runs one preset once and only
# Fluids::update and Fluids::applyParticleConstraints are collected. Prints instructions per
# particle per step.
#
#   tools/fluidsim/callgrind.sh [PRESET [STEPS [FLUIDSIM]]]     (default: 2400 600, bench build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset=${1:-2400}
steps=${2:-600}
fluidsim=${3:-build/bench/tools/fluidsim/fluidsim}
if [[ ! -x $fluidsim ]]; then
  echo "callgrind.sh: no $fluidsim; build it first (cmake --preset bench && cmake --build --preset bench)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --collect-atstart=no \
  '--toggle-collect=Zelvo::Fluids::update(float)' \
  '--toggle-collect=Zelvo::Fluids::applyParticleConstraints()' \
  "$fluidsim" --preset "$preset" --steps "$steps" --repeat 1 >"$out/run.txt" 2>"$out/valgrind.txt"
cat "$out/run.txt"
particles=$(sed -n 's/.*particles \([0-9]*\),.*/\1/p' "$out/run.txt")
instructions=$(sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$out/callgrind.out" | head -n 1)
awk -v ir="$instructions" -v n="$particles" -v s="$steps" 'BEGIN {
  printf "instructions %d over %d steps of %d particles: %.1f per particle per step\n", ir, s, n, ir / (n * s)
}'
