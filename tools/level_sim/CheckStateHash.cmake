# cmake -DSOURCE_DIR=... -DCONTENT_DIR=... -DFLUIDSIM=... -DLEVEL_SIM=... "-DENTRY=kind;name;steps;extra;hash"
#       [-DVERDICT=REGEX] -P CheckStateHash.cmake
# Runs one entry of the determinism record and fails unless it ends in the recorded state.
include(${CMAKE_CURRENT_LIST_DIR}/StateHashes.cmake)
list(GET ENTRY 4 expected)
zelvo_state_hash_command(command ${SOURCE_DIR} ${CONTENT_DIR} ${FLUIDSIM} ${LEVEL_SIM} "${ENTRY}")
execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
zelvo_state_hash_of(actual "${output}")
if(NOT result EQUAL 0 OR actual STREQUAL "")
  message(FATAL_ERROR "${command} exited with ${result} and no hash:\n${output}\n${errors}")
endif()
# A hint route that is also its level's verdict test: the output must show that verdict.
if(DEFINED VERDICT AND NOT output MATCHES "${VERDICT}")
  message(FATAL_ERROR "${command}: no \"${VERDICT}\" in its output:\n${output}\n${errors}")
endif()
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "state hash ${actual}, recorded ${expected}: the simulation's results changed.\n"
                      "If the level or its hints changed on purpose, rewrite the level entries with\n"
                      "  cmake -DBUILD_DIR=<build> -P tools/level_sim/RecordStateHashes.cmake\n"
                      "(the dam-break entries change only when the fluid step is meant to give other results).")
endif()
