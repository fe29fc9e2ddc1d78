# Runs level_sim on IMAGE (written as garbage first when GARBAGE is set) with ARGS (space
# separated, default "--steps 10") and expects exit status RC (default 1) with exactly one line on
# stderr and nothing on stdout.
if(GARBAGE)
  file(WRITE ${IMAGE} "this is no image\n")
endif()
if(NOT DEFINED ARGS)
  set(ARGS "--steps 10")
endif()
if(NOT DEFINED RC)
  set(RC 1)
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} ${IMAGE} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT rc EQUAL RC OR NOT count EQUAL 1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "expected exit ${RC} and one error line, got ${rc}, ${count} lines: ${err}${out}")
endif()
