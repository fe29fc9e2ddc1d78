# screenrun shows the menu backdrop with its tiled pattern, and a gadget over the cover.
add_test(NAME screenrun.help COMMAND zelvo_screenrun --help)
set_tests_properties(screenrun.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: zelvo_screenrun")
add_test(NAME screenrun.backdrop
  COMMAND zelvo_screenrun --push 519 --frames 3 --probe 176,208 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-519.png)
set_tests_properties(screenrun.backdrop PROPERTIES
  PASS_REGULAR_EXPRESSION "stack: 519\nsettled\npixel 176,208: 55 110 175 255")
add_test(NAME screenrun.gadget COMMAND zelvo_screenrun --push 519,534 --transition 6 --frames 20 --probe 150,12)
set_tests_properties(screenrun.gadget PROPERTIES PASS_REGULAR_EXPRESSION "stack: 519 534\ntransitioning\npixel 150,12: 90 170 200 255")
add_test(NAME screenrun.refuses.unknown-screen COMMAND zelvo_screenrun --push 519,499 --frames 2)
set_tests_properties(screenrun.refuses.unknown-screen PROPERTIES PASS_REGULAR_EXPRESSION "stack: 519\n")
add_test(NAME screenrun.refuses.bad-ids COMMAND zelvo_screenrun --push 519,x)
set_tests_properties(screenrun.refuses.bad-ids PROPERTIES WILL_FAIL TRUE)
# The rating dialogue grown to its full panel, and a property list that is no list.
add_test(NAME screenrun.dialogue
  COMMAND zelvo_screenrun --push 506 --props DialogueType=3,Header=Rate,ID=-4 --frames 40 --probe 160,240)
set_tests_properties(screenrun.dialogue PROPERTIES PASS_REGULAR_EXPRESSION "stack: 506\nsettled\npixel 160,240: 230 220 190 255")
add_test(NAME screenrun.refuses.bad-props COMMAND zelvo_screenrun --push 506 --props =3)
set_tests_properties(screenrun.refuses.bad-props PROPERTIES WILL_FAIL TRUE)
# A banner over the backdrop, grown to its full size, with the download indicator spinning.
add_test(NAME screenrun.notify
  COMMAND zelvo_screenrun --push 519 --notify "Achievement unlocked: Pipes" --busy --frames 90 --probe 160,40
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-notify.png)
set_tests_properties(screenrun.notify PROPERTIES
  PASS_REGULAR_EXPRESSION "stack: 519\nsettled\nbanner: standard showing\nbusy: on\n")
# The in-between screen opens the list demo on its second tab: a row of it under the probe.
add_test(NAME screenrun.list
  COMMAND zelvo_screenrun --list 2x12 --push 519,525 --props NextScreen=990,BonusLevelType=1 --frames 30
          --probe 40,150 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-525.png)
set_tests_properties(screenrun.list PROPERTIES PASS_REGULAR_EXPRESSION "stack: 519 525 990\nsettled\npixel 40,150: 40 80 150 255")
add_test(NAME screenrun.refuses.bad-list COMMAND zelvo_screenrun --push 525 --list 2x)
set_tests_properties(screenrun.refuses.bad-list PROPERTIES WILL_FAIL TRUE)
# Prefill, then magnet, bought together on a ready level: placed in buying order at 0.3 and 0.7 of
# the height, the prefill starts at 0.3 s, the magnet at 0.45 s, each finishing a second later.
add_test(NAME screenrun.buy
  COMMAND zelvo_screenrun --push 513 --props Level=/Zelvo/Levels/hud_test.png --buy 3,2 --frames 200)
set_tests_properties(screenrun.buy PROPERTIES PASS_REGULAR_EXPRESSION
  "bought: 3 2\n0\\.3[0-9]+ start 3 at 160,144\n0\\.4[5-9][0-9] start 2 at 160,336\n1\\.3[0-9]+ finish 3\n1\\.[45][0-9]+ finish 2\n")
# The hints bought after the first level's title: the cut-in, then the replay of its four strokes (the
# frame shows the third).
add_test(NAME screenrun.hints
  COMMAND zelvo_screenrun --push 513 --props Level=/Zelvo/Levels/zelvo/1-1.png --hints --frames 600 --size 160x240
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-hints.png)
set_tests_properties(screenrun.hints PROPERTIES PASS_REGULAR_EXPRESSION
  "bought: 1\n[0-9.]+ start 1[^\n]*\n[0-9.]+ replay stroke 1 of 4\n[0-9.]+ finish 1\n[0-9.]+ replay stroke 2 of 4\n")
# The pass patterns replace the exit status: a sanitizer report fails the test still.
set_tests_properties(screenrun.help screenrun.backdrop screenrun.gadget screenrun.notify screenrun.refuses.unknown-screen screenrun.dialogue screenrun.list
  screenrun.buy screenrun.hints
  PROPERTIES FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
# The results screen above a level: three stars and thirty coins, a second into its sequence.
add_test(NAME screenrun.victory
  COMMAND zelvo_screenrun --push 513,523 --props Stars=3,Coins=30 --frames 90
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-523.png)
set_tests_properties(screenrun.victory PROPERTIES PASS_REGULAR_EXPRESSION "stack: 513 523\n")
# A chain of two voice lines: the second asked for after the first line and its half second.
add_test(NAME screenrun.voice COMMAND zelvo_screenrun --voice zelvo_intro_01 --frames 180)
set_tests_properties(screenrun.voice PROPERTIES PASS_REGULAR_EXPRESSION
  "0.000 start zelvo_intro_01 \\(Zelvo, 1.20 s\\)\n.*1.7[0-2][0-9] start vroon_reply_01 \\(Vroon, 0.90 s\\)\n.*end, next line none")
set_tests_properties(screenrun.victory screenrun.voice PROPERTIES FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
# The galleries and the challenge list over the shipped database, a second after they opened.
add_test(NAME screenrun.achievements
  COMMAND zelvo_screenrun --gamedb --push 500 --frames 60 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-500.png)
add_test(NAME screenrun.collectibles
  COMMAND zelvo_screenrun --gamedb --push 503 --frames 60 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-503.png)
add_test(NAME screenrun.challenges
  COMMAND zelvo_screenrun --gamedb --storyline 1001 --push 536 --frames 60
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-536.png)
set_tests_properties(screenrun.achievements PROPERTIES PASS_REGULAR_EXPRESSION "stack: 500\n")
set_tests_properties(screenrun.collectibles PROPERTIES PASS_REGULAR_EXPRESSION "stack: 503\n")
set_tests_properties(screenrun.challenges PROPERTIES PASS_REGULAR_EXPRESSION "stack: 536\n")
set_tests_properties(screenrun.achievements screenrun.collectibles screenrun.challenges
  PROPERTIES FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
