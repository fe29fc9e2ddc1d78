# cmake -DPROGRAM=... -DLEVEL=... -DEXPECTED=... -P CompareDump.cmake
# Runs level_sim --load-only on LEVEL and compares its dump with the text in EXPECTED. What the
# engine prints to standard output before the dump is not part of it.
execute_process(COMMAND ${PROGRAM} --load-only ${LEVEL} OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "level_sim exited with ${result}")
endif()
string(FIND "${output}" "objects " start)
if(start LESS 0)
  message(FATAL_ERROR "no dump in the output:\n${output}")
endif()
string(SUBSTRING "${output}" ${start} -1 dump)
file(READ ${EXPECTED} expected)
if(NOT dump STREQUAL expected)
  message(FATAL_ERROR "dump differs from ${EXPECTED}:\n${dump}")
endif()
