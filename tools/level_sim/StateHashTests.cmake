# Included by tests/: every entry of the determinism record is run again and must end in the
# recorded state (CheckStateHash.cmake), and the record must name every shipped level.
include(${CMAKE_SOURCE_DIR}/tools/level_sim/StateHashes.cmake)
set(ZELVO_STATE_HASH_RECORD ${CMAKE_SOURCE_DIR}/tests/data/state_hashes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_STATE_HASH_RECORD}
             ${CMAKE_SOURCE_DIR}/tools/level_sim/StateHashes.cmake)
file(STRINGS ${ZELVO_STATE_HASH_RECORD} ZELVO_STATE_HASH_ENTRIES REGEX "^(dambreak|level) ")
set(recorded_levels)
# The hint tests (LevelSimTests.cmake) check the state of the routes they run.
get_property(checked_by_hints GLOBAL PROPERTY ZELVO_STATE_HASH_CHECKED_BY_HINTS)
foreach(line ${ZELVO_STATE_HASH_ENTRIES})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 kind)
  list(GET fields 1 name)
  list(GET fields 2 steps)
  list(GET fields 3 extra)
  if(kind STREQUAL "level")
    list(APPEND recorded_levels ${name})
    if(name IN_LIST checked_by_hints)
      continue()
    endif()
    string(REPLACE "/" "-" id "${name}")
  else()
    set(id "${name}.${extra}")
  endif()
  add_test(NAME state_hash.${kind}.${id}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCONTENT_DIR=${ZELVO_CONTENT_DIR}
            -DFLUIDSIM=$<TARGET_FILE:fluidsim> -DLEVEL_SIM=$<TARGET_FILE:level_sim> "-DENTRY=${fields}"
            -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckStateHash.cmake)
endforeach()
zelvo_add_every_level_test(state_hash.every_level_recorded ${CMAKE_SOURCE_DIR} "${recorded_levels}")
