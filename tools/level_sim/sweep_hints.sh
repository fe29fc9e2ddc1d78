#!/bin/sh
# How robust a level's hint strokes are: plays them in jittered runs (every seed with every
# jitter, K>0) at each frame rate and grid width and prints how many of the runs win with every
# seed saved by the time the level is won:
#   tools/level_sim/sweep_hints.sh zelvo/1-5 vroon/v2-1 ...
#   vroon/v2-1 fps=60 grid=80 25/25
# A route that wins only by one lucky run of the chaotic fluid shows as fewer than all.
# Environment: BUILD_DIR (default build/opt: level_sim and the built level images and metas),
# HINTS_DIR (default the source tree's Content/Zelvo/Hints, so edited strokes count without a
# build), SEEDS, JITTERS (default 1 2 3 4 5 each), FPS (default "60 30"), GRIDS (default
# "80 90"), JOBS (default 6), REQUIREMENTS (passed on as --requirements), SEEDS_NEEDED (default
# 3; 0 asks only for the win), VERBOSE=1 to print each failing run's seed, jitter and verdict, FRAMES (default 2400):
# the display frames a run may take, as many at either frame rate because hint strokes are
# stamped in display frames (2400 frames are 3600 fixed steps at 60 fps, 7200 at 30).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build/opt}
hints=${HINTS_DIR:-$root/Content/Zelvo/Hints}
sim=$build/tools/level_sim/level_sim
[ -x "$sim" ] || { echo "sweep_hints: no $sim (build first)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: sweep_hints.sh STORYLINE/LEVEL..." >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for level in "$@"; do
  [ -f "$build/Content/Zelvo/Levels/$level.png" ] || { echo "sweep_hints: no image of $level" >&2; exit 1; }
  [ -f "$hints/${level##*/}_hints.xml" ] || { echo "sweep_hints: no $hints/${level##*/}_hints.xml" >&2; exit 1; }
done
for level in "$@"; do
  for fps in ${FPS:-60 30}; do
    for grid in ${GRIDS:-80 90}; do
      for seed in ${SEEDS:-1 2 3 4 5}; do
        for jitter in ${JITTERS:-1 2 3 4 5}; do
          echo "$level $fps $grid $seed $jitter"
        done
      done
    done
  done
done | SIM=$sim BUILD=$build HINTS=$hints OUT=$out FRAMES=${FRAMES:-2400} REQ=${REQUIREMENTS:-} xargs -P "${JOBS:-6}" -L 1 sh -c '
  level=$1 fps=$2 grid=$3 seed=$4 jitter=$5
  # A frame runs 1.5 fixed steps of 1/60 s at 60 fps, 3 at 30.
  steps=$((FRAMES * 90 / fps))
  set -- "$BUILD/Content/Zelvo/Levels/$level.png" --steps "$steps" --until-verdict --fps "$fps" --grid-width "$grid" \
    --seed "$seed" --jitter "$jitter" --hints "$HINTS/${level##*/}_hints.xml"
  if [ -n "$REQ" ]; then set -- "$@" --requirements "$REQ"; fi
  verdict=$("$SIM" "$@" | grep "^result=" || echo "result=none")
  # One file per run: parallel runs never interleave their lines.
  echo "$seed $jitter $verdict" > "$OUT/$(echo "$level" | tr / _)_${fps}_${grid}_${seed}_${jitter}"
' sweep
for level in "$@"; do
  for fps in ${FPS:-60 30}; do
    for grid in ${GRIDS:-80 90}; do
      cat "$out/$(echo "$level" | tr / _)_${fps}_${grid}_"* | awk -v level="$level" -v fps="$fps" -v grid="$grid" \
        -v need="${SEEDS_NEEDED:-3}" -v verbose="${VERBOSE:-0}" '
        { runs++
          saved = $7; sub("saved=", "", saved); failed = $8; sub("failed=", "", failed)
          if ($3 == "result=won" && (need + 0 == 0 || (saved + 0 >= need + 0 && failed == "0"))) wins++
          else if (verbose == "1") print "  " level " fps=" fps " grid=" grid " seed=" $1 " jitter=" $2 ": " $3 " " $4 " " $7 " " $8 }
        END { printf "%s fps=%s grid=%s %d/%d\n", level, fps, grid, wins, runs }'
    done
  done
done
