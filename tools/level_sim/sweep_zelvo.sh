#!/bin/sh
# Plays levels' hint strokes in jittered runs and prints, per level, frame rate and grid width,
# how many of them win with every seed saved by the time the level is won:
#   tools/level_sim/sweep_zelvo.sh zelvo/1-5 zelvo/3-4 ...
#   zelvo/1-5 fps=60 grid=80 25/25
# A chaotic route that one lucky run wins shows here as fewer than all.
# Environment: BUILD_DIR (default build/opt; its content tree gives the level images and metas),
# HINTS_DIR (default Content/Zelvo/Hints of the source tree, so edited strokes count without a
# build), SEEDS and JITTERS (default 1..5 each, K>0), FPS (default "60 30"), GRIDS (default
# "80 90"), JOBS (default 6), VERBOSE=1 also prints each losing run's seed, jitter and verdict,
# REQUIREMENTS passed on as --requirements.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build/opt}
hints=${HINTS_DIR:-$root/Content/Zelvo/Hints}
seeds=${SEEDS:-1 2 3 4 5}
jitters=${JITTERS:-1 2 3 4 5}
fpss=${FPS:-60 30}
grids=${GRIDS:-80 90}
jobs=${JOBS:-6}
sim=$build/tools/level_sim/level_sim
[ -x "$sim" ] || { echo "sweep_zelvo: no $sim (build first)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: sweep_zelvo.sh STORYLINE/LEVEL..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in "$@"; do
  base=${level##*/}
  image=$build/Content/Zelvo/Levels/$level.png
  [ -f "$image" ] || { echo "sweep_zelvo: no $image" >&2; exit 1; }
  [ -f "$hints/${base}_hints.xml" ] || { echo "sweep_zelvo: no $hints/${base}_hints.xml" >&2; exit 1; }
  for fps in $fpss; do
    for grid in $grids; do
      for seed in $seeds; do
        for jitter in $jitters; do
          echo "$level $fps $grid $seed $jitter"
        done
      done
    done
  done
done | SWEEP_SIM=$sim SWEEP_BUILD=$build SWEEP_HINTS=$hints SWEEP_WORK=$work \
  SWEEP_REQUIREMENTS=${REQUIREMENTS:-} xargs -P "$jobs" -L 1 sh -c '
  level=$1 fps=$2 grid=$3 seed=$4 jitter=$5
  base=${level##*/}
  set -- "$SWEEP_BUILD/Content/Zelvo/Levels/$level.png" --steps 3600 --until-verdict --fps "$fps" \
    --grid-width "$grid" --seed "$seed" --jitter "$jitter" --hints "$SWEEP_HINTS/${base}_hints.xml"
  [ -n "$SWEEP_REQUIREMENTS" ] && set -- "$@" --requirements "$SWEEP_REQUIREMENTS"
  verdict=$("$SWEEP_SIM" "$@" | grep "^result=" || echo "result=none")
  echo "$level $fps $grid $seed $jitter $verdict" > "$SWEEP_WORK/$(echo "$level" | tr / _)-$fps-$grid-$seed-$jitter"
' sweep
# Every run's verdict is in its own file, so the parallel runs never interleave.
for level in "$@"; do
  for fps in $fpss; do
    for grid in $grids; do
      cat "$work/$(echo "$level" | tr / _)-$fps-$grid-"* | awk -v level="$level" -v fps="$fps" -v grid="$grid" \
        -v verbose="${VERBOSE:-0}" '
        { runs++
          if ($6 == "result=won" && $10 == "saved=3" && $11 == "failed=0") wins++
          else if (verbose == "1") print "  lost: seed=" $4 " jitter=" $5 " " $6 " " $7 " " $8 " " $10 " " $11 }
        END { printf "%s fps=%s grid=%s %d/%d\n", level, fps, grid, wins, runs }'
    done
  done
done
