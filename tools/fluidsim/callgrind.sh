#!/usr/bin/env bash
# Counts instructions with callgrind and prints them per particle per step.
#
#   tools/fluidsim/callgrind.sh [PRESET [STEPS [FLUIDSIM [MAX_PAIRS]]]]   (default: 2400 600, bench build, the game's 24000)
#     the fluid step on a dam break: only Fluids::update and Fluids::applyParticleConstraints are
#     collected, per particle per step and per pair; a short MAX_PAIRS shows the step at the array's end.
#   tools/fluidsim/callgrind.sh --level LEVEL [STEPS [LEVEL_SIM]]             (default: 600 steps)
#     the world step on a shipped level (LEVEL as "zelvo/1-1"), untouched, or with its hint file
#     when CALLGRIND_HINTS=1: only World::update is collected, per particle of the mean live count
#     over the once-a-second report lines; also split into the fluid step (what World::update
#     spends in Fluids::update and Fluids::applyParticleConstraints) and the world's own share.
# Set CALLGRIND_TOP=N to print the N largest self costs as well, per function; with --level,
# CALLGRIND_OWN_TOP=N runs it once more with the fluid step left out (its toggles nest inside
# World::update's) and prints the N largest self costs of the world's own share.
set -euo pipefail
# The N largest self costs of a callgrind file, per function: what the compiler inlined into it
# from headers (vector and SSE helpers) is listed by callgrind under the header's name, and is
# counted here with the function it runs in.
top_costs() {
  callgrind_annotate --inclusive=no --threshold=100 --auto=no "$1" 2>/dev/null |
    awk '/PROGRAM TOTALS/ { total = $1; gsub(",", "", total); next }
         match($0, /^ *[0-9,]+ +\( *[0-9.]+%\) +/) {
           count = $1; gsub(",", "", count)
           rest = substr($0, RLENGTH + 1)
           name = substr(rest, index(rest, ":") + 1)
           sub(/ \[[^]]*\]$/, "", name)
           cost[name] += count
         }
         END { for (name in cost) printf "%d\t%.2f\t%s\n", cost[name], total ? 100 * cost[name] / total : 0, name }' |
    sort -t $'\t' -k1,1nr | head -n "$2" |
    awk -F '\t' '{ printf "%14d (%5.2f%%)  %s\n", $1, $2, $3 }'
}
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [[ ${1:-} == --level ]]; then
  level=${2:?level name}
  steps=${3:-600}
  program=${4:-build/bench/tools/level_sim/level_sim}
  toggles=('--toggle-collect=Zelvo::World::update(float)')
  # The level image of the program's own build.
  args=("$(dirname "$program")/../../Content/Zelvo/Levels/$level.png" --steps "$steps")
  hints="Content/Zelvo/Hints/$(basename "$level")_hints.xml"
  [[ ${CALLGRIND_HINTS:-0} == 1 && -f $hints ]] && args+=(--hints "$hints")
else
  preset=${1:-2400}
  steps=${2:-600}
  program=${3:-build/bench/tools/fluidsim/fluidsim}
  pairs=${4:-24000}
  toggles=('--toggle-collect=Zelvo::Fluids::update(float)' '--toggle-collect=Zelvo::Fluids::applyParticleConstraints()')
  args=(--preset "$preset" --steps "$steps" --repeat 1 --max-pairs "$pairs")
fi
if [[ ! -x $program ]]; then
  echo "callgrind.sh: no $program; build it first (cmake --preset bench && cmake --build build/bench --target fluidsim level_sim)" >&2
  exit 1
fi
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --collect-atstart=no "${toggles[@]}" \
  "$program" "${args[@]}" >"$out/run.txt" 2>"$out/valgrind.txt"
instructions=$(sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$out/callgrind.out" | head -n 1)
if [[ ${1:-} == --level ]]; then
  # The mean live particles of the report lines.
  particles=$(grep '^t=' "$out/run.txt" |
    awk '{for (i = 1; i <= NF; ++i) if ($i ~ /^(steam|water|ooze|toxic|oil|burning)=/) { split($i, kv, "="); n += kv[2] } ++lines}
         END {print lines ? n / lines : 0}')
  pairCount=0
else
  cat "$out/run.txt"
  particles=$(sed -n 's/.*particles \([0-9]*\),.*/\1/p' "$out/run.txt")
  pairCount=$(sed -n 's/.*pairs\/step \([0-9.]*\),.*/\1/p' "$out/run.txt")
fi
awk -v ir="$instructions" -v n="$particles" -v s="$steps" -v pp="$pairCount" 'BEGIN {
  printf "instructions %.0f over %d steps of %.0f particles: %.1f per particle per step", ir, s, n, ir / (n * s)
  if (pp > 0) printf ", %.1f per pair", ir / (pp * s)
  printf "\n"
}'
if [[ ${1:-} == --level ]]; then
  # The world step's calls into the fluid step, from its entry in the call tree.
  fluid=$(callgrind_annotate --inclusive=yes --tree=calling --threshold=100 "$out/callgrind.out" 2>/dev/null |
    awk '/^ *[0-9,]+ .*\* +[^ ]*:Zelvo::World::update\(float\)/ {inside = 1; next}
         inside && /^ *$/ {inside = 0}
         inside && /> +[^ ]*:Zelvo::Fluids::(update\(float\)|applyParticleConstraints\(\)) / {gsub(/,/, "", $1); n += $1}
         END {print n + 0}')
  awk -v ir="$instructions" -v fl="$fluid" -v n="$particles" -v s="$steps" 'BEGIN {
    printf "fluid step %.1f, world'"'"'s own %.1f per particle per step\n", fl / (n * s), (ir - fl) / (n * s)
  }'
fi
if [[ -n ${CALLGRIND_TOP:-} ]]; then
  echo "largest self costs, inlined code counted with its function:"
  top_costs "$out/callgrind.out" "$CALLGRIND_TOP"
fi
if [[ ${1:-} == --level && -n ${CALLGRIND_OWN_TOP:-} ]]; then
  valgrind --tool=callgrind --callgrind-out-file="$out/own.out" --collect-atstart=no "${toggles[@]}" \
    '--toggle-collect=Zelvo::Fluids::update(float)' '--toggle-collect=Zelvo::Fluids::applyParticleConstraints()' \
    "$program" "${args[@]}" >/dev/null 2>"$out/valgrind.txt"
  echo "the world's own share:"
  top_costs "$out/own.out" "$CALLGRIND_OWN_TOP"
fi
