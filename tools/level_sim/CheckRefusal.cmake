# Runs level_sim on IMAGE (written as garbage first when GARBAGE is set) and expects exit status 1
# with exactly one line on stderr and nothing on stdout.
if(GARBAGE)
  file(WRITE ${IMAGE} "this is no image\n")
endif()
execute_process(COMMAND ${TOOL} ${IMAGE} --steps 10 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT rc EQUAL 1 OR NOT count EQUAL 1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "expected exit 1 and one error line, got ${rc}, ${count} lines: ${err}${out}")
endif()
