# The content check over the build's generated pictures, and over fixtures that show it fails on a
# flat fill and on a picture of two blocks, and lets pass the pieces flat by design.
add_test(NAME texturegen.content_check COMMAND zelvo_texturegen --check ${ZELVO_CONTENT_DIR}/Zelvo/Textures)
zelvo_add_checked_test(NAME texturegen.content_check_fails_blocked_in
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/blocked STATUS 1)
zelvo_add_checked_test(NAME texturegen.content_check_names_both
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/blocked
  STATUS 1 PASS "Cutscene-9.png: too few colours \\(2 colours\\).*level_button_9.png: a flat fill")
zelvo_add_checked_test(NAME texturegen.content_check_passes_flat_by_design
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/by_design
  PASS "1 pictures looked at, 0 blocked in")
# An effect picture whose colour is not scaled by its alpha is drawn as a lit square.
zelvo_add_checked_test(NAME texturegen.content_check_names_straight_effects
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/straight
  STATUS 1 PASS "part_smoke_straight.png: not premultiplied \\([0-9]+ pixels brighter than their alpha\\)")
# Frames of a numbered series, in a folder or an atlas, that are one picture leave the animation
# or the set a frame short.
zelvo_add_checked_test(NAME texturegen.content_check_fails_repeated_series
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/repeated
  STATUS 1)
zelvo_add_checked_test(NAME texturegen.content_check_names_repeated_series
  COMMAND zelvo_texturegen --check ${CMAKE_SOURCE_DIR}/tests/data/texture_check/repeated
  STATUS 1 PASS "part_chip_#.png: a numbered series that repeats one picture \\(1 of 3 frames repeat another, part_chip_1.png = part_chip_2.png\\).*sheet.png/part_glint_#.png: a numbered series that repeats one picture \\(1 of 3 frames")
