# screenrun shows the menu backdrop with its tiled pattern, and a gadget over the cover.
zelvo_add_checked_test(NAME screenrun.help COMMAND zelvo_screenrun --help PASS "usage: zelvo_screenrun")
zelvo_add_checked_test(NAME screenrun.backdrop
  COMMAND zelvo_screenrun --push 519 --frames 3 --probe 176,208 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-519.png
  PASS "stack: 519\nsettled\npixel 176,208: 74 123 181 255")
zelvo_add_checked_test(NAME screenrun.gadget COMMAND zelvo_screenrun --push 519,534 --transition 6 --frames 20 --probe 150,12
  PASS "stack: 519 534\ntransitioning\npixel 150,12: 113 181 207 255")
zelvo_add_checked_test(NAME screenrun.refuses.unknown-screen COMMAND zelvo_screenrun --push 519,499 --frames 2
  PASS "stack: 519\n")
zelvo_add_checked_test(NAME screenrun.refuses.bad-ids COMMAND zelvo_screenrun --push 519,x STATUS 2)
# The rating dialogue grown to its full panel, and a property list that is no list.
zelvo_add_checked_test(NAME screenrun.dialogue
  COMMAND zelvo_screenrun --push 506 --props DialogueType=3,Header=Rate,ID=-4 --frames 40 --probe 160,240
  PASS "stack: 506\nsettled\npixel 160,240: 213 202 173 255")
zelvo_add_checked_test(NAME screenrun.refuses.bad-props COMMAND zelvo_screenrun --push 506 --props =3 STATUS 2)
# A banner over the backdrop, grown to its full size, with the download indicator spinning.
zelvo_add_checked_test(NAME screenrun.notify
  COMMAND zelvo_screenrun --push 519 --notify "Achievement unlocked: Pipes" --busy --frames 90 --probe 160,40
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-notify.png
  PASS "stack: 519\nsettled\nbanner: standard showing\nbusy: on\n")
# The in-between screen opens the list demo on its second tab: a row of it under the probe.
zelvo_add_checked_test(NAME screenrun.list
  COMMAND zelvo_screenrun --list 2x12 --push 519,525 --props NextScreen=990,BonusLevelType=1 --frames 30
          --probe 40,150 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-525.png
  PASS "stack: 519 525 990\nsettled\npixel 40,150: 37 71 129 255")
zelvo_add_checked_test(NAME screenrun.refuses.bad-list COMMAND zelvo_screenrun --push 525 --list 2x STATUS 2)
# Prefill, then magnet, bought together on a ready level: placed in buying order at 0.3 and 0.7 of
# the height, the prefill starts at 0.3 s, the magnet at 0.45 s, each finishing a second later.
zelvo_add_checked_test(NAME screenrun.buy
  COMMAND zelvo_screenrun --push 513 --props Level=/Zelvo/Levels/hud_test.png --buy 3,2 --frames 200
  PASS "bought: 3 2\n0\\.3[0-9]+ start 3 at 160,144\n0\\.4[5-9][0-9] start 2 at 160,336\n1\\.3[0-9]+ finish 3\n1\\.[45][0-9]+ finish 2\n")
# The hints bought after the first level's title: the cut-in, then the replay of its five strokes (the
# frame shows the third).
zelvo_add_checked_test(NAME screenrun.hints
  COMMAND zelvo_screenrun --push 513 --props Level=/Zelvo/Levels/zelvo/1-1.png --hints --frames 600 --size 160x240
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-hints.png
  PASS "bought: 1\n[0-9.]+ start 1[^\n]*\n[0-9.]+ replay stroke 1 of 2\n[0-9.]+ finish 1\n[0-9.]+ replay stroke 2 of 2\n")
# The results screen above a level: three stars and thirty coins, a second into its sequence.
zelvo_add_checked_test(NAME screenrun.victory
  COMMAND zelvo_screenrun --push 513,523 --props Stars=3,Coins=30 --frames 90
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-523.png
  PASS "stack: 513 523\n")
# A chain of two voice lines: the second asked for after the first line and its half second.
zelvo_add_checked_test(NAME screenrun.voice COMMAND zelvo_screenrun --voice zelvo_intro_01 --frames 180
  PASS "0.000 start zelvo_intro_01 \\(Zelvo, [1-9]\\.[0-9][0-9] s\\)\n.*start vroon_reply_01 \\(Vroon, [1-9]\\.[0-9][0-9] s\\)\n.*end, next line none")
# The road from a chapter into a level: the level select of the first chapter over the backdrop,
# its first level (the only one a new player has open) tapped, and the chapter's film started
# before it.
zelvo_add_checked_test(NAME screenrun.levelselect
  COMMAND zelvo_screenrun --gamedb --pack LP_ONE,0 --push 519,517 --tap 55,125@10 --frames 120
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-517.png
  PASS "tap 55,125 at frame 10\n.*stack: 546\n.*current level: Z1-1\n")
# The cut-scene screens: the film screen's black backdrop under the shell's view, the story scene
# list over the shipped database, the picture story's first panel and the intro puppet show.
zelvo_add_checked_test(NAME screenrun.video
  COMMAND zelvo_screenrun --push 546 --props MovieURL=/Zelvo/Movies/Introstory.mp4,NextScreen=518 --frames 20
          --probe 160,240
  PASS "stack: 546\n.*pixel 160,240: 0 0 0 255")
zelvo_add_checked_test(NAME screenrun.story
  COMMAND zelvo_screenrun --gamedb --push 541 --frames 20 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-541.png
  PASS "stack: 541\n")
zelvo_add_checked_test(NAME screenrun.comic
  COMMAND zelvo_screenrun --push 507 --frames 30 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-507.png
  PASS "stack: 507\n")
zelvo_add_checked_test(NAME screenrun.puppetshow
  COMMAND zelvo_screenrun --push 524 --props PuppetShowFile=/PuppetShows/intro_01.ps --frames 240
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-524.png
  PASS "stack: 524\n")
# The chapter select over the menu backdrop with the shipped database: its pages are built.
zelvo_add_checked_test(NAME screenrun.worldselect
  COMMAND zelvo_screenrun --gamedb --push 519,532 --frames 30 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-532.png
  PASS "stack: 519 532\nsettled\n" FAIL "Screen_WorldSelect")
# The hub over the backdrop from the shipped database: its two storyline cards and the weekly panel,
# the first card's play button under the probe.
zelvo_add_checked_test(NAME screenrun.hub
  COMMAND zelvo_screenrun --gamedb --push 519,515 --frames 30 --probe 200,232
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-515.png
  PASS "stack: 519 515\nsettled\npixel 200,232: [6-9][0-9] 1[6-9][0-9] [7-9][0-9] 255")
# The main menu's first load run to its end over the shipped database; after the drop the play
# button stands under the probe.
zelvo_add_checked_test(NAME screenrun.mainmenu
  COMMAND zelvo_screenrun --gamedb --push 518 --props FirstLoad=1 --frames 200 --probe 95,173
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-518.png
  PASS "stack: 518\nsettled\npixel 95,173: 94 172 111 255")
# The settings family on its backdrop with the shipped database: the options, the profile, the
# reset confirmation and the language picker.
foreach(top 526 528 529 545)
  zelvo_add_checked_test(NAME screenrun.settings-${top}
    COMMAND zelvo_screenrun --gamedb --push 527,${top} --frames 30 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-${top}.png
    PASS "stack: 527 ${top}\n")
endforeach()
# The title's card a second in (its parchment band, under the warning), the splash without logos handing over to the title, the
# full-screen alert, the credits and the frame-rate check over nothing.
zelvo_add_checked_test(NAME screenrun.title
  COMMAND zelvo_screenrun --push 543 --props FirstLaunch=0 --frames 90 --probe 160,318
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-543.png
  PASS "stack: 543\nsettled\npixel 160,318: 241 233 210 255")
zelvo_add_checked_test(NAME screenrun.splash COMMAND zelvo_screenrun --push 544 --frames 60
  PASS "stack: 543\nsettled\n")
zelvo_add_checked_test(NAME screenrun.alert
  COMMAND zelvo_screenrun --push 512 --props Text=Opens_on_Monday --frames 40 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-512.png
  PASS "stack: 512\nsettled\n")
zelvo_add_checked_test(NAME screenrun.credits
  COMMAND zelvo_screenrun --gamedb --push 504 --frames 20 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-504.png
  PASS "stack: 504\nsettled\n")
zelvo_add_checked_test(NAME screenrun.performance
  COMMAND zelvo_screenrun --gamedb --push 521 --frames 30 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-521.png
  PASS "stack: 521\nsettled\n")
# The galleries and the challenge list over the shipped database, a second after they opened.
zelvo_add_checked_test(NAME screenrun.achievements
  COMMAND zelvo_screenrun --gamedb --push 500 --frames 60 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-500.png
  PASS "stack: 500\n")
zelvo_add_checked_test(NAME screenrun.collectibles
  COMMAND zelvo_screenrun --gamedb --push 503 --frames 60 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-503.png
  PASS "stack: 503\n")
zelvo_add_checked_test(NAME screenrun.challenges
  COMMAND zelvo_screenrun --gamedb --storyline 1001 --push 536 --frames 60
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-536.png
  PASS "stack: 536\n")
# The demo offer with its widgets in place over the panel.
zelvo_add_checked_test(NAME screenrun.demo
  COMMAND zelvo_screenrun --push 533 --frames 40 --probe 160,240 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-533.png
  PASS "stack: 533\nsettled\npixel 160,240: 213 202 173 255")
# The developer screens: the debug menu slid in with its version line, and the two test screens.
zelvo_add_checked_test(NAME screenrun.debug_menu
  COMMAND zelvo_screenrun --gamedb --push 505 --props ShowVersion=1 --frames 40
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-505.png
  PASS "stack: 505\nsettled\n")
zelvo_add_checked_test(NAME screenrun.achievements_test
  COMMAND zelvo_screenrun --gamedb --push 501 --frames 20 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-501.png
  PASS "stack: 501\nsettled\n")
zelvo_add_checked_test(NAME screenrun.animation_test
  COMMAND zelvo_screenrun --push 502 --props "CameraSize=64 96" --frames 30
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-502.png
  PASS "stack: 502\nsettled\n")
# The editor family without a level editor below: the level browser at the top folder and one
# folder down (no shell answers the listing, so the lists stay empty), the object picker, and the
# object definition editor on a shipped definition.
zelvo_add_checked_test(NAME screenrun.editor-levels
  COMMAND zelvo_screenrun --push 509 --frames 20 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-509.png
  PASS "stack: 509\n")
zelvo_add_checked_test(NAME screenrun.editor-levels-folder
  COMMAND zelvo_screenrun --push 509 --props FolderSize=1,Folder0=zelvo,EditMode=1 --frames 20
  PASS "stack: 509\n")
zelvo_add_checked_test(NAME screenrun.editor-objects
  COMMAND zelvo_screenrun --push 511 --frames 20 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-511.png
  PASS "stack: 511\n")
zelvo_add_checked_test(NAME screenrun.editor-definition
  COMMAND zelvo_screenrun --push 510 --props Object=/Zelvo/Objects/block.hs --frames 20
          --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-510.png
  PASS "stack: 510\n")
# Taps reach every page of the level editor's tool panel: two presses of "next" from the first
# page slide it to the last, where the button is gone from under the probe; one "previous" to
# the empty page, where its own button is gone.
zelvo_add_checked_test(NAME screenrun.editor-tool-pages.last
  COMMAND zelvo_screenrun --push 508 --props Level=/Zelvo/Levels/test.png --tap 291,412@10 --tap 291,412@30
          --frames 60 --probe 291,412 --png ${ZELVO_TEST_OUTPUT_DIR}/screenrun-editor-page3.png
  PASS "tap 291,412 at frame 10\ntap 291,412 at frame 30\nstack: 508\nsettled\npixel 291,412: 140 94 53 255")
zelvo_add_checked_test(NAME screenrun.editor-tool-pages.first
  COMMAND zelvo_screenrun --push 508 --props Level=/Zelvo/Levels/test.png --tap 28,412@10 --frames 60 --probe 28,412
  PASS "tap 28,412 at frame 10\nstack: 508\nsettled\npixel 28,412: 121 83 52 255")
