# Included by tests/: every entry of the determinism record is run again and must end in the
# recorded state (CheckStateHash.cmake), and the record must name every shipped level.
include(${CMAKE_SOURCE_DIR}/tools/level_sim/StateHashes.cmake)
set(ZELVO_STATE_HASH_RECORD ${CMAKE_SOURCE_DIR}/tests/data/state_hashes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_STATE_HASH_RECORD}
             ${CMAKE_SOURCE_DIR}/tools/level_sim/StateHashes.cmake)
file(STRINGS ${ZELVO_STATE_HASH_RECORD} ZELVO_STATE_HASH_ENTRIES REGEX "^(dambreak|level) ")
set(recorded_levels)
foreach(line ${ZELVO_STATE_HASH_ENTRIES})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 kind)
  list(GET fields 1 name)
  list(GET fields 2 steps)
  list(GET fields 3 extra)
  if(kind STREQUAL "level")
    list(APPEND recorded_levels ${name})
    string(REPLACE "/" "-" id "${name}")
  else()
    set(id "${name}.${extra}")
  endif()
  add_test(NAME state_hash.${kind}.${id}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCONTENT_DIR=${ZELVO_CONTENT_DIR}
            -DFLUIDSIM=$<TARGET_FILE:fluidsim> -DLEVEL_SIM=$<TARGET_FILE:level_sim> "-DENTRY=${fields}"
            -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckStateHash.cmake)
endforeach()
# A level added or renamed since the record was written is named here, so it cannot go unrecorded.
zelvo_shipped_levels(shipped_levels ${CMAKE_SOURCE_DIR})
set(unrecorded ${shipped_levels})
if(recorded_levels)
  list(REMOVE_ITEM unrecorded ${recorded_levels})
endif()
list(JOIN unrecorded " " unrecorded)
add_test(NAME state_hash.every_level_recorded
  COMMAND ${CMAKE_COMMAND} -E echo "unrecorded levels: [${unrecorded}]")
set_tests_properties(state_hash.every_level_recorded PROPERTIES PASS_REGULAR_EXPRESSION "unrecorded levels: \\[\\]")
