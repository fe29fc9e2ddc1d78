# The player's route, walked on a fresh data folder at the shell's own view size: any fault it
# meets fails the test.
add_test(NAME playthrough.help COMMAND zelvo_playthrough --help)
set_tests_properties(playthrough.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: zelvo_playthrough")
add_test(NAME playthrough.refuses.bad-size COMMAND zelvo_playthrough --size 0x480)
set_tests_properties(playthrough.refuses.bad-size PROPERTIES WILL_FAIL TRUE)
# The sanitizers slow the walk about eight times over (some 8 frames a second on a busy machine):
# their build walks the first level and the menus after it, the optimised build every level a
# player can reach (about 9300 frames, two to three minutes on two cores).
if(ZELVO_SANITIZE)
  add_test(NAME playthrough.route COMMAND zelvo_playthrough --levels 1 --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough)
  set_tests_properties(playthrough.route PROPERTIES TIMEOUT 1500)
else()
  add_test(NAME playthrough.route COMMAND zelvo_playthrough --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough)
  set_tests_properties(playthrough.route PROPERTIES TIMEOUT 900)
endif()
# What ./play.sh shows without a display: the first level after the player has dug.
add_test(NAME playthrough.dig
  COMMAND zelvo_playthrough --keep-going --shot-after-dig ${ZELVO_TEST_OUTPUT_DIR}/playthrough-dig.png)
set_tests_properties(playthrough.dig PROPERTIES TIMEOUT 900 PASS_REGULAR_EXPRESSION "step [0-9]+ dig: frame [0-9]+: [1-9]")
