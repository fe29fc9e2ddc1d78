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
# A level is run once for each rand() seed of ZELVO_PHYSICS_SEEDS (spouts and bubbles draw from
# it): a figure is the range A..B the runs spanned, a verdict or seed count the values they
# reached (comma-separated). The check runs the default seed and allows the range widened by the
# tolerance.
include(${CMAKE_CURRENT_LIST_DIR}/StateHashes.cmake)

set(ZELVO_PHYSICS_EVERY_PAIR 262144)
# By then the shipped levels' drains and pools have settled: at 600 steps a viscosity changed in
# its sixth digit moved a level's live water by 11 %, at 1800 by at most 3 %.
set(ZELVO_PHYSICS_UNTOUCHED_STEPS 1800)
set(ZELVO_PHYSICS_PRESETS 400 1200 2400)
set(ZELVO_PHYSICS_FLUIDS steam water ooze toxic oil burning)
set(ZELVO_PHYSICS_SEEDS 1 2 3 4 5)

function(zelvo_physics_level_command out source_dir content_dir level_sim level hints seed)
  set(command ${level_sim} ${content_dir}/Zelvo/Levels/${level}.png --seed ${seed})
  if(hints STREQUAL "-")
    list(APPEND command --steps ${ZELVO_PHYSICS_UNTOUCHED_STEPS})
  else()
    list(APPEND command --steps ${ZELVO_STATE_HASH_HINT_STEPS} --until-verdict
         --hints ${source_dir}/Content/Zelvo/Hints/${hints})
  endif()
  set(${out} ${command} PARENT_SCOPE)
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
