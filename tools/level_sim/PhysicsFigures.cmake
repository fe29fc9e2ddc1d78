# What the physical-equivalence record (tests/data/physics_figures.txt) holds and how each entry
# is run, shared by the tests that compare against it (PhysicsFiguresTests.cmake) and the script
# that writes it (RecordPhysicsFigures.cmake). A faster step may reorder its sums, which changes
# every later bit; what it must keep is what the fluid does. One line per run:
#   figures dambreak PRESET MAX_PAIRS FIGURES   fluidsim --preset PRESET --max-pairs MAX_PAIRS
#                                               --figures (DamFigures.h says what FIGURES are)
#   level LEVEL HINTS result=R step=A..B        level_sim with the level's hint file, until the
#                                               verdict: the step its hints win it at
#   level LEVEL - result=R seeds=S FLUID=A..B...  level_sim untouched for 1800 steps: the verdict,
#                                               the seeds saved and the live particles per fluid
#   flow NAME STEPS FIELDn=A..B...              level_sim on the fixture level NAME (tests/data/
#                                               levels) for STEPS steps with --flow: for each
#                                               moment n, the liquids' mean x and y and rms speed
# The flow entries are dam breaks against the game's own walls: water sliding down a slope,
# pouring over a weir, drops falling onto rock. Their figures move with gravity, pressure and how
# a wall keeps a particle's sliding speed and gives back its speed into it, which the dam breaks
# in fluidsim's box (whose walls are its own) and the levels' verdicts barely see.
# Chaos makes one run of a level a poor witness: a step that only rounds differently (a sum
# reassociated, a loop run backwards) moves a hint's win by tens of steps and may lose a level its
# strokes won by a hair. So a level is run for each rand() seed of ZELVO_PHYSICS_SEEDS (spouts and
# bubbles draw from it) and each jitter of ZELVO_PHYSICS_JITTERS (level_sim --jitter: the first
# particles moved a trace): a figure is the range A..B the runs spanned, a verdict or seed count
# the values they reached (comma-separated). The check runs the first seed with every jitter and
# judges what most runs do: more than half must reach a recorded verdict (and seed count), and
# the median figure must lie in the range widened by the tolerance.
include(${CMAKE_CURRENT_LIST_DIR}/StateHashes.cmake)

set(ZELVO_PHYSICS_EVERY_PAIR 262144)
# By then the shipped levels' drains and pools have settled: at 600 steps a viscosity changed in
# its sixth digit moved a level's live water by 11 %, at 1800 by at most 3 %.
set(ZELVO_PHYSICS_UNTOUCHED_STEPS 1800)
set(ZELVO_PHYSICS_PRESETS 400 1200 2400)
set(ZELVO_PHYSICS_FLUIDS steam water ooze toxic oil burning)
set(ZELVO_PHYSICS_SEEDS 1 2 3 4 5)
set(ZELVO_PHYSICS_JITTERS 0 1 2 3 4)
# NAME:STEPS; every moment of a run of STEPS is recorded. The early moments are bulk motion, which
# a step that only rounds differently keeps; later ones follow single waves.
set(ZELVO_PHYSICS_FLOWS slide:150 weir:150 drops:90)
set(ZELVO_PHYSICS_FLOW_FIELDS x y rms)

function(zelvo_physics_level_command out source_dir content_dir level_sim level hints seed jitter)
  set(command ${level_sim} ${content_dir}/Zelvo/Levels/${level}.png --seed ${seed} --jitter ${jitter})
  if(hints STREQUAL "-")
    list(APPEND command --steps ${ZELVO_PHYSICS_UNTOUCHED_STEPS})
  else()
    list(APPEND command --steps ${ZELVO_STATE_HASH_HINT_STEPS} --until-verdict
         --hints ${source_dir}/Content/Zelvo/Hints/${hints})
  endif()
  set(${out} ${command} PARENT_SCOPE)
endfunction()

# Runs level_sim on level once for each SEED:JITTER of runs, all at once (a run spends most of
# its time waiting for its GL context), its output kept in work_dir; sets out to the runs' figures
# in the order of runs, and stops when a run fails or prints no verdict.
function(zelvo_physics_run_level out work_dir source_dir content_dir level_sim level hints runs)
  file(MAKE_DIRECTORY ${work_dir})
  set(pipeline)
  set(index 0)
  foreach(run ${runs})
    string(REPLACE ":" ";" run ${run})
    list(GET run 0 seed)
    list(GET run 1 jitter)
    zelvo_physics_level_command(command ${source_dir} ${content_dir} ${level_sim} ${level} ${hints}
                                ${seed} ${jitter})
    set(command_${index} "${command}")
    # Each run writes its own files, so nothing flows between the commands of the pipeline.
    list(APPEND pipeline COMMAND sh -c "exec \"$@\" >\"$0.out\" 2>\"$0.err\" </dev/null"
         ${work_dir}/${index} ${command})
    math(EXPR index "${index} + 1")
  endforeach()
  execute_process(${pipeline} RESULTS_VARIABLE results)
  set(all)
  set(index 0)
  foreach(result ${results})
    file(READ ${work_dir}/${index}.out output)
    zelvo_physics_level_figures(figures "${output}" ${hints})
    if(NOT result EQUAL 0 OR figures STREQUAL "")
      file(READ ${work_dir}/${index}.err errors)
      list(JOIN command_${index} " " shown)
      message(FATAL_ERROR "${shown} exited with ${result} and no verdict:\n${output}\n${errors}")
    endif()
    list(APPEND all "${figures}")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# The figures of one level run's output (single values where the record has ranges), or "" when
# it printed none.
function(zelvo_physics_level_figures out output hints)
  set(${out} "" PARENT_SCOPE)
  string(REGEX MATCH "result=([a-z]+) step=(-?[0-9]+) reason=-?[0-9]+ seeds saved=([0-9]+)" verdict "${output}")
  if(verdict STREQUAL "")
    return()
  endif()
  set(result ${CMAKE_MATCH_1})
  set(step ${CMAKE_MATCH_2})
  set(seeds ${CMAKE_MATCH_3})
  if(NOT hints STREQUAL "-")
    set(${out} "result=${result} step=${step}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "t=[0-9]+s steps=[0-9]+[^\n]*" reports "${output}")
  list(LENGTH reports count)
  if(count EQUAL 0)
    return()
  endif()
  list(GET reports -1 last)
  set(figures "result=${result} seeds=${seeds}")
  foreach(fluid ${ZELVO_PHYSICS_FLUIDS})
    string(REGEX MATCH " ${fluid}=([0-9]+)" found "${last}")
    if(found STREQUAL "")
      return()
    endif()
    string(APPEND figures " ${fluid}=${CMAKE_MATCH_1}")
  endforeach()
  set(${out} "${figures}" PARENT_SCOPE)
endfunction()

# The value of name=VALUE in a figures line, or "".
function(zelvo_physics_field out figures name)
  string(REGEX MATCH "(^| )${name}=([^ ]+)" found "${figures}")
  set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# The median of a list of whole numbers (the upper one of the middle two when even).
function(zelvo_physics_median out values)
  set(sorted)
  foreach(value ${values})
    set(at 0)
    foreach(kept ${sorted})
      if(kept GREATER value)
        break()
      endif()
      math(EXPR at "${at} + 1")
    endforeach()
    list(INSERT sorted ${at} ${value})
  endforeach()
  list(LENGTH sorted count)
  math(EXPR middle "${count} / 2")
  list(GET sorted ${middle} median)
  set(${out} ${median} PARENT_SCOPE)
endfunction()

# Runs level_sim --flow on the fixture image for steps steps once per jitter, all at once; sets out
# to one line of figures per run ("x15=X y15=Y rms15=R x30=..."), and stops when a run fails or
# prints no figures.
function(zelvo_physics_run_flow out work_dir level_sim image steps jitters)
  file(MAKE_DIRECTORY ${work_dir})
  set(pipeline)
  set(index 0)
  foreach(jitter ${jitters})
    list(APPEND pipeline COMMAND sh -c "exec \"$@\" >\"$0.out\" 2>\"$0.err\" </dev/null" ${work_dir}/${index}
         ${level_sim} ${image} --steps ${steps} --flow --jitter ${jitter})
    math(EXPR index "${index} + 1")
  endforeach()
  execute_process(${pipeline} RESULTS_VARIABLE results)
  set(all)
  set(index 0)
  foreach(result ${results})
    file(READ ${work_dir}/${index}.out output)
    string(REGEX MATCHALL "flow step=[0-9]+ x=-?[0-9]+ y=-?[0-9]+ front=-?[0-9]+ top=-?[0-9]+ rms=[0-9]+" lines
           "${output}")
    set(figures "")
    foreach(line ${lines})
      string(REGEX MATCH "step=([0-9]+) x=(-?[0-9]+) y=(-?[0-9]+) front=-?[0-9]+ top=-?[0-9]+ rms=([0-9]+)" found
             "${line}")
      string(APPEND figures " x${CMAKE_MATCH_1}=${CMAKE_MATCH_2} y${CMAKE_MATCH_1}=${CMAKE_MATCH_3}"
             " rms${CMAKE_MATCH_1}=${CMAKE_MATCH_4}")
    endforeach()
    string(STRIP "${figures}" figures)
    if(NOT result EQUAL 0 OR figures STREQUAL "")
      file(READ ${work_dir}/${index}.err errors)
      message(FATAL_ERROR "level_sim ${image} --steps ${steps} --flow exited with ${result} and no figures:\n"
              "${output}\n${errors}")
    endif()
    list(APPEND all "${figures}")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()
