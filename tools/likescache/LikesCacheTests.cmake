# Included by tests/: likescache's help, and its commands over a fresh store filled from rows
# shaped as the social network returns them (numbers for ids, a row that is no map).
zelvo_add_checked_test(NAME likescache.help COMMAND zelvo_likescache --help
  PASS "import albums\\|photos\\|likes")
add_test(NAME likescache.steps
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:zelvo_likescache> -DDATA=${CMAKE_SOURCE_DIR}/tests/data/likescache
          -DSTORE=${ZELVO_TEST_OUTPUT_DIR}/likescache-steps.sqlite -P ${CMAKE_SOURCE_DIR}/tools/likescache/LikesCacheSteps.cmake)
