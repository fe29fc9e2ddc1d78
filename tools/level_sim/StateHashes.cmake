# What the determinism record (tests/data/state_hashes.txt) holds and how each entry is run, shared
# by the tests that recompute it (StateHashTests.cmake) and the script that writes it
# (RecordStateHashes.cmake). One line per run:
#   dambreak PRESET STEPS MAX_PAIRS HASH    fluidsim --preset PRESET --steps STEPS --max-pairs MAX_PAIRS
#   level LEVEL STEPS HINTS|- HASH          level_sim <content>/Zelvo/Levels/LEVEL.png --steps STEPS
#                                           [--hints Content/Zelvo/Hints/HINTS]
# HASH is what the program prints with --state-hash.

set(ZELVO_STATE_HASH_UNTOUCHED_STEPS 600)
# Long enough for the shipped hint files to win their levels.
set(ZELVO_STATE_HASH_HINT_STEPS 3600)

# The shipped levels, as their maps under levels/ name them ("zelvo/1-1"), sorted.
function(zelvo_shipped_levels out source_dir)
  file(GLOB_RECURSE maps RELATIVE ${source_dir}/levels ${source_dir}/levels/*.txt)
  set(levels)
  foreach(map ${maps})
    string(REGEX REPLACE "\\.txt$" "" level "${map}")
    if(EXISTS ${source_dir}/Content/Zelvo/Levels/${level}.xml)
      list(APPEND levels ${level})
    endif()
  endforeach()
  list(SORT levels)
  set(${out} ${levels} PARENT_SCOPE)
endfunction()

# The hint file the in-game screen would offer for level (by its base name), or "-".
function(zelvo_level_hints out source_dir level)
  get_filename_component(base ${level} NAME)
  if(EXISTS ${source_dir}/Content/Zelvo/Hints/${base}_hints.xml)
    set(${out} ${base}_hints.xml PARENT_SCOPE)
  else()
    set(${out} - PARENT_SCOPE)
  endif()
endfunction()

# The command line of one record entry (its fields without the hash).
function(zelvo_state_hash_command out source_dir content_dir fluidsim level_sim fields)
  list(GET fields 0 kind)
  list(GET fields 1 name)
  list(GET fields 2 steps)
  list(GET fields 3 extra)
  if(kind STREQUAL "dambreak")
    set(command ${fluidsim} --preset ${name} --steps ${steps} --max-pairs ${extra} --state-hash)
  else()
    set(command ${level_sim} ${content_dir}/Zelvo/Levels/${name}.png --steps ${steps} --state-hash)
    if(NOT extra STREQUAL "-")
      list(APPEND command --hints ${source_dir}/Content/Zelvo/Hints/${extra})
    endif()
  endif()
  set(${out} ${command} PARENT_SCOPE)
endfunction()

# The hash a run printed, or "" when it printed none.
function(zelvo_state_hash_of out output)
  string(REGEX MATCH "state [^\n]*hash=([0-9a-f]+)" line "${output}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# For the scripts that write a record from a build: the build's fluidsim, level_sim and content
# tree, from -DBUILD_DIR (relative to the source tree); stops with usage when either is missing.
function(zelvo_record_programs source_dir usage)
  if(NOT BUILD_DIR)
    message(FATAL_ERROR "usage: ${usage}")
  endif()
  get_filename_component(build_dir ${BUILD_DIR} ABSOLUTE BASE_DIR ${source_dir})
  set(fluidsim ${build_dir}/tools/fluidsim/fluidsim)
  set(level_sim ${build_dir}/tools/level_sim/level_sim)
  foreach(program ${fluidsim} ${level_sim})
    if(NOT EXISTS ${program})
      message(FATAL_ERROR "no ${program}: build fluidsim and level_sim first")
    endif()
  endforeach()
  set(fluidsim ${fluidsim} PARENT_SCOPE)
  set(level_sim ${level_sim} PARENT_SCOPE)
  set(content_dir ${build_dir}/Content PARENT_SCOPE)
endfunction()

# For the tests of a record: a test named name that fails while a shipped level is missing from
# recorded, so that a level added or renamed since the record was written cannot go unrecorded.
function(zelvo_add_every_level_test name source_dir recorded)
  zelvo_shipped_levels(unrecorded ${source_dir})
  if(recorded)
    list(REMOVE_ITEM unrecorded ${recorded})
  endif()
  list(JOIN unrecorded " " unrecorded)
  zelvo_add_checked_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "unrecorded levels: [${unrecorded}]"
    PASS "unrecorded levels: \\[\\]")
endfunction()
