# The player's route, walked whole on a fresh data folder: any fault it meets fails the test.
add_test(NAME playthrough.help COMMAND zelvo_playthrough --help)
set_tests_properties(playthrough.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: zelvo_playthrough")
add_test(NAME playthrough.route
  COMMAND zelvo_playthrough --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough)
set_tests_properties(playthrough.route PROPERTIES TIMEOUT 900 ENVIRONMENT "LP_NUM_THREADS=2")
