# levelpaint paints a map of fluids that stay without a word, and warns of steam and black ooze,
# which a level loses as it starts (the image is painted all the same).
set(levelpaint_maps ${CMAKE_CURRENT_BINARY_DIR}/levelpaint-maps)
file(MAKE_DIRECTORY ${levelpaint_maps})
file(WRITE ${levelpaint_maps}/staying.txt "legend 1\nrrrrrr\nr~~oor\nrttffr\nrrrrrr\n")
file(WRITE ${levelpaint_maps}/fleeting.txt "legend 2\nrrrrrr\nrssbbr\nrhhk~r\nrrrrrr\n")
zelvo_add_checked_test(NAME levelpaint.help COMMAND zelvo_levelpaint --help PASS "never stay in the level")
zelvo_add_checked_test(NAME levelpaint.staying-fluids
  COMMAND zelvo_levelpaint ${levelpaint_maps}/staying.txt ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-staying.png
  FAIL "warning")
zelvo_add_checked_test(NAME levelpaint.warns.fleeting-fluids
  COMMAND zelvo_levelpaint ${levelpaint_maps}/fleeting.txt ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-fleeting.png
  PASS "warning: 2 cells of steam \\('s'\\).*never stay.*warning: 2 cells of black ooze \\('b'\\).*warning: 2 cells of hot black ooze \\('h'\\).*warning: 1 cell of cold black ooze \\('k'\\)")
zelvo_add_checked_test(NAME levelpaint.refuses.unknown-character
  COMMAND zelvo_levelpaint ${CMAKE_CURRENT_LIST_FILE} ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-bad.png
  STATUS 1)
