# Entries judged by their output. Once an entry has a pass pattern, ctest no longer looks at the
# program's exit status, and a sanitizer's report, printed after the pass line, goes unseen: such
# an entry is registered here, and fails on another exit status than STATUS (0 unless given) and
# on any sanitizer's report or undefined behaviour's "runtime error:" line, whatever PASS says.
#
#   zelvo_add_checked_test(NAME name COMMAND program [arguments...] [WORKING_DIRECTORY folder]
#                          [STATUS n] [PASS regex...] [FAIL regex...])
#
# A refusal gives the status it must end with (STATUS 1, 2) rather than WILL_FAIL, which a crash
# or a sanitizer's exit passes as well. The keywords end COMMAND's words. The other properties
# (TIMEOUT, ENVIRONMENT, ...) are set with set_tests_properties as usual; FAIL keeps the sanitizer
# patterns, which a later FAIL_REGULAR_EXPRESSION would replace.
set(ZELVO_CHECKED_RUN_MARK "zelvo_checked_run: .* ended with status")
set(ZELVO_SANITIZER_REPORTS
  "ERROR: [A-Za-z]+Sanitizer" "WARNING: [A-Za-z]+Sanitizer" "[A-Za-z]+Sanitizer:DEADLYSIGNAL"
  "SUMMARY: [A-Za-z]+Sanitizer" "runtime error:")

function(zelvo_add_checked_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;WORKING_DIRECTORY;STATUS" "COMMAND;PASS;FAIL")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_NAME OR NOT ARG_COMMAND)
    message(FATAL_ERROR "zelvo_add_checked_test(${ARGV}): NAME and COMMAND are needed, and only the keywords above")
  endif()
  if(NOT DEFINED ARG_STATUS)
    set(ARG_STATUS 0)
  endif()
  # add_test turns a target's name into its file only as the command's first word.
  list(POP_FRONT ARG_COMMAND program)
  if(TARGET ${program})
    get_target_property(type ${program} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(program $<TARGET_FILE:${program}>)
    endif()
  endif()
  # Each word quoted as it came, so that an empty one stays (a plain expansion would drop it).
  set(words)
  foreach(word IN LISTS ARG_COMMAND)
    string(APPEND words " [==[${word}]==]")
  endforeach()
  set(directory)
  if(ARG_WORKING_DIRECTORY)
    set(directory "WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]")
  endif()
  cmake_language(EVAL CODE "add_test(NAME [==[${ARG_NAME}]==] COMMAND $<TARGET_FILE:zelvo_checked_run> ${ARG_STATUS}
    [==[${program}]==]${words} ${directory})")
  set(fail ${ARG_FAIL} ${ZELVO_CHECKED_RUN_MARK} ${ZELVO_SANITIZER_REPORTS})
  set_tests_properties(${ARG_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION "${fail}" ZELVO_CHECKED ON)
  if(DEFINED ARG_PASS)
    set_tests_properties(${ARG_NAME} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_PASS}")
  endif()
endfunction()

# Every entry with a pass pattern went through zelvo_add_checked_test, and kept its sanitizer
# patterns: one registered with add_test alone would pass whatever its exit status. A folder that
# registers tests calls zelvo_check_output_tests_at_end() first.
function(zelvo_check_output_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} PASS_REGULAR_EXPRESSION pass)
    get_test_property(${test} ZELVO_CHECKED checked)
    get_test_property(${test} FAIL_REGULAR_EXPRESSION fail)
    if(pass AND NOT checked)
      message(FATAL_ERROR "The test ${test} is judged by its output: register it with zelvo_add_checked_test (cmake/CheckedTests.cmake)")
    endif()
    if(checked AND NOT "runtime error:" IN_LIST fail)
      message(FATAL_ERROR "The test ${test} lost its sanitizer patterns: give its own failure patterns as zelvo_add_checked_test's FAIL")
    endif()
  endforeach()
endfunction()

macro(zelvo_check_output_tests_at_end)
  cmake_language(DEFER CALL zelvo_check_output_tests)
endmacro()
