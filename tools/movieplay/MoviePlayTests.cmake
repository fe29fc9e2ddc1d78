# Included by tests/: movieplay over the intro's test-pattern movie shows its frames at their times, hears
# its tone and reaches its end; a file that is no movie is refused.
zelvo_add_checked_test(NAME movieplay.intro
  COMMAND zelvo_movieplay ${ZELVO_MOVIE_PATTERN_DIR}/Zelvo/Movies/Introstory.mp4 --step 1
          --png ${ZELVO_TEST_OUTPUT_DIR}/movieplay-intro.png --at 2
  PASS "ready 160x240, 4.0[0-9] s, 1 audio track.*t=1.0[0-9] frame 10 level 0.[23].*t=3.0[0-9] frame 30 .*end at 4.0")
zelvo_add_checked_test(NAME movieplay.refused COMMAND zelvo_movieplay ${CMAKE_SOURCE_DIR}/README.md
  STATUS 1 PASS "not playable: not a readable MP4 movie")
