# The player's route, walked on a fresh data folder at the shell's own view size with a mouse
# that clicks whole pixels: any fault it meets fails the test. The route is cut into entries that
# run side by side: a new player's first pack, the menus and Quit, a returning player's walk of
# each further pack the game database lists, and the level editor.
zelvo_add_checked_test(NAME playthrough.help COMMAND zelvo_playthrough --help PASS "usage: zelvo_playthrough")
zelvo_add_checked_test(NAME playthrough.refuses.bad-size COMMAND zelvo_playthrough --size 0x480 STATUS 2)

# The packs of both storylines, read from the database's source so that a pack added there gets
# its entry: ID, storyline, name, ... IsLevelPack. Negative IDs are kept out of every list. A pack
# of the second storyline is walked the way a player reaches it, through the first storyline's
# challenge list and the mining laser.
set(ZELVO_PLAYTHROUGH_DATABASE ${CMAKE_SOURCE_DIR}/Content/Zelvo/Data/data.sql)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_PLAYTHROUGH_DATABASE})
file(READ ${ZELVO_PLAYTHROUGH_DATABASE} ZELVO_PLAYTHROUGH_SQL)
string(REGEX MATCHALL
  "\\(([0-9]+), (100[01]), '([A-Za-z0-9_]+)', [0-9]+, [0-9]+, [0-9]+, '[^']*', '[^']*', '[^']*',[ \r\n]+'[^']*', '[^']*', '[^']*', 1,"
  ZELVO_PLAYTHROUGH_PACK_ROWS "${ZELVO_PLAYTHROUGH_SQL}")
# What a pack's walk does besides its levels: the hints and a power-up bought, the second
# storyline's challenge list.
set(ZELVO_PLAYTHROUGH_EXTRA_LP_ZELVO_2 --buy)
set(ZELVO_PLAYTHROUGH_EXTRA_LP_VROON_1 --challenges)
# Packs with a level the game does not win by its hint strokes while level_sim does: their entry
# is there but not run until the level is mended. None at present.
set(ZELVO_PLAYTHROUGH_UNWON_PACKS)
set(ZELVO_PLAYTHROUGH_FIRST_PACK "")
foreach(row IN LISTS ZELVO_PLAYTHROUGH_PACK_ROWS)
  string(REGEX REPLACE "^\\(([0-9]+), (100[01]), '([A-Za-z0-9_]+)'.*" "\\2;\\3" fields "${row}")
  list(GET fields 0 storyline)
  list(GET fields 1 pack)
  # The new player's entry walks the first storyline's first pack.
  if(storyline STREQUAL "1000" AND ZELVO_PLAYTHROUGH_FIRST_PACK STREQUAL "")
    set(ZELVO_PLAYTHROUGH_FIRST_PACK ${pack})
    continue()
  endif()
  if(NOT ZELVO_SANITIZE)
    add_test(NAME playthrough.pack.${pack}
      COMMAND zelvo_playthrough --pack ${pack} --no-menus ${ZELVO_PLAYTHROUGH_EXTRA_${pack}}
              --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-${pack})
    set_tests_properties(playthrough.pack.${pack} PROPERTIES TIMEOUT 900 COST 120)
    if(pack IN_LIST ZELVO_PLAYTHROUGH_UNWON_PACKS)
      set_tests_properties(playthrough.pack.${pack} PROPERTIES DISABLED TRUE)
    endif()
  endif()
endforeach()

# The sanitizers slow a walk about eight times over: their build walks the menus, the editor and
# the first dig, the optimised build every pack as well.
if(NOT ZELVO_SANITIZE)
  add_test(NAME playthrough.new-player
    COMMAND zelvo_playthrough --no-menus --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-new-player)
  set_tests_properties(playthrough.new-player PROPERTIES TIMEOUT 900 COST 200)
  # The same minutes with frames as a loaded machine's window gets them: uneven, many longer
  # than the game steps at once; the won level must still end on its results and lead on.
  zelvo_add_checked_test(NAME playthrough.uneven-clock
    COMMAND zelvo_playthrough --uneven-clock --levels 1 --no-menus --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-uneven
    PASS "step [0-9]+ next: frame [0-9]+: to /Zelvo/Levels/zelvo/1-2.png" FAIL "FAIL frame")
  set_tests_properties(playthrough.uneven-clock PROPERTIES TIMEOUT 600 COST 60)
  # The first minutes of the route in a real window on an X server of its own, clicked and
  # dragged with the server's mouse: the menus, the first level won, its results and Next.
  zelvo_add_checked_test(NAME playthrough.xvfb
    COMMAND zelvo_playthrough --xvfb --levels 1 --no-menus --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-xvfb
    PASS "step [0-9]+ next: frame [0-9]+: to /Zelvo/Levels/zelvo/1-2.png" FAIL "FAIL frame")
  set_tests_properties(playthrough.xvfb PROPERTIES TIMEOUT 600 COST 100)
  # The first chapter's bonus level, which its three collectibles open from the level select.
  add_test(NAME playthrough.bonus
    COMMAND zelvo_playthrough --pack ${ZELVO_PLAYTHROUGH_FIRST_PACK} --bonus --no-menus
            --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-bonus)
  set_tests_properties(playthrough.bonus PROPERTIES TIMEOUT 600 COST 60)
  # Content without the hub's layout: the walk stops at the empty hub with its fault.
  add_test(NAME playthrough.hub-without-layout
    COMMAND ${CMAKE_COMMAND} -DWALK=$<TARGET_FILE:zelvo_playthrough> -DCONTENT=${ZELVO_CONTENT_DIR}
            -DOUT=${ZELVO_TEST_OUTPUT_DIR}/playthrough-hub-without-layout
            -P ${CMAKE_CURRENT_LIST_DIR}/HubWithoutLayout.cmake)
  set_tests_properties(playthrough.hub-without-layout PROPERTIES TIMEOUT 600 COST 30)
  # The menu pattern painted in the error texture's colours: the walk's pixel check finds it,
  # though most frames are left undrawn.
  add_test(NAME playthrough.error-coloured-texture
    COMMAND ${CMAKE_COMMAND} -DWALK=$<TARGET_FILE:zelvo_playthrough> -DCONTENT=${ZELVO_CONTENT_DIR}
            -DPINK=${CMAKE_SOURCE_DIR}/tests/data/playthrough/error-checks.png
            -DOUT=${ZELVO_TEST_OUTPUT_DIR}/playthrough-error-coloured-texture
            -P ${CMAKE_CURRENT_LIST_DIR}/ErrorColouredTexture.cmake)
  set_tests_properties(playthrough.error-coloured-texture PROPERTIES TIMEOUT 600 COST 30)
  # A level lost on purpose along its losing route, replayed by the game and won. The walk ends
  # there: after this loss the next level, v3-2, is not won by its hint strokes.
  add_test(NAME playthrough.lose
    COMMAND zelvo_playthrough --pack LP_VROON_3 --lose v3-1 --levels 1 --no-menus
            --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-lose)
  set_tests_properties(playthrough.lose PROPERTIES TIMEOUT 600 COST 90)
endif()
# Two levels, then the pause menu, the settings and the credits' links, the galleries, the first
# storyline's challenge list and the mining laser, the level select, the main menu's links, and
# Quit with its Yes, which must end the game. The two levels' stars open the second chapter, so
# the chapter select first glides to it and plays its unlock, taking no tap until it is done.
zelvo_add_checked_test(NAME playthrough.menus
  COMMAND zelvo_playthrough --levels 2 --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-menus
  PASS "step [0-9]+ quit: " FAIL "FAIL frame")
set_tests_properties(playthrough.menus PROPERTIES TIMEOUT 900 COST 150)
zelvo_add_checked_test(NAME playthrough.editor COMMAND zelvo_playthrough --editor --out ${ZELVO_TEST_OUTPUT_DIR}/playthrough-editor
  PASS "step [0-9]+ editor reloaded: .*step [0-9]+ editor play: " FAIL "FAIL frame")
set_tests_properties(playthrough.editor PROPERTIES TIMEOUT 600)
# What ./play.sh shows without a display: the first level after the player has dug.
zelvo_add_checked_test(NAME playthrough.dig
  COMMAND zelvo_playthrough --keep-going --shot-after-dig ${ZELVO_TEST_OUTPUT_DIR}/playthrough-dig.png
  PASS "step [0-9]+ dig: frame [0-9]+: [1-9]")
set_tests_properties(playthrough.dig PROPERTIES TIMEOUT 900 COST 100)
