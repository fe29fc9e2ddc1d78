# Included by tests/: level_sim's help, and its load dump of a shipped level against the text
# it must print.
add_test(NAME level_sim.help COMMAND zelvo_level_sim --help)
add_test(NAME level_sim.load_only.zelvo-1-4
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zelvo_level_sim> -DLEVEL=/Zelvo/Levels/zelvo/1-4.png
    -DEXPECTED=${CMAKE_SOURCE_DIR}/tests/data/level_sim/zelvo-1-4.txt
    -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CompareDump.cmake)
