# The player's route, walked on a fresh data folder at the shell's own view size: any fault it
# meets fails the test.
add_test(NAME playthrough.help COMMAND zelvo_playthrough --help)
set_tests_properties(playthrough.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: zelvo_playthrough")
add_test(NAME playthrough.refuses.bad-size COMMAND zelvo_playthrough --size 0x480)
set_tests_properties(playthrough.refuses.bad-size PROPERTIES WILL_FAIL TRUE)
# The whole route, every level a player can reach (about 9300 frames, two to three minutes on two
# cores), walks in the optimised build; the sanitizers slow it about eight times over, so their
# build walks only as far as the first dig below.
if(NOT ZELVO_SANITIZE)
  add_test(NAME playthrough.route COMMAND zelvo_playthrough --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough)
  # The longest entry of the run: it starts first (see the shards' COST).
  set_tests_properties(playthrough.route PROPERTIES TIMEOUT 900 COST 200)
endif()
# What ./play.sh shows without a display: the first level after the player has dug.
add_test(NAME playthrough.dig
  COMMAND zelvo_playthrough --keep-going --shot-after-dig ${ZELVO_TEST_OUTPUT_DIR}/playthrough-dig.png)
set_tests_properties(playthrough.dig PROPERTIES TIMEOUT 900 COST 100
  PASS_REGULAR_EXPRESSION "step [0-9]+ dig: frame [0-9]+: [1-9]")
