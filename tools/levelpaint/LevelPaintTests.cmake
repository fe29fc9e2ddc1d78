# levelpaint paints a map of fluids that stay without a word, and warns of steam and black ooze,
# which a level loses as it starts (the image is painted all the same).
set(levelpaint_maps ${CMAKE_CURRENT_BINARY_DIR}/levelpaint-maps)
file(MAKE_DIRECTORY ${levelpaint_maps})
file(WRITE ${levelpaint_maps}/staying.txt "legend 1\nrrrrrr\nr~~oor\nrttffr\nrrrrrr\n")
file(WRITE ${levelpaint_maps}/fleeting.txt "legend 2\nrrrrrr\nrssbbr\nrhhk~r\nrrrrrr\n")
add_test(NAME levelpaint.help COMMAND zelvo_levelpaint --help)
set_tests_properties(levelpaint.help PROPERTIES PASS_REGULAR_EXPRESSION "never stay in the level")
add_test(NAME levelpaint.staying-fluids
  COMMAND zelvo_levelpaint ${levelpaint_maps}/staying.txt ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-staying.png)
set_tests_properties(levelpaint.staying-fluids PROPERTIES FAIL_REGULAR_EXPRESSION "warning|runtime error")
add_test(NAME levelpaint.warns.fleeting-fluids
  COMMAND zelvo_levelpaint ${levelpaint_maps}/fleeting.txt ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-fleeting.png)
set_tests_properties(levelpaint.warns.fleeting-fluids PROPERTIES PASS_REGULAR_EXPRESSION
  "warning: 2 cells of steam \\('s'\\).*never stay.*warning: 2 cells of black ooze \\('b'\\).*warning: 2 cells of hot black ooze \\('h'\\).*warning: 1 cell of cold black ooze \\('k'\\)")
add_test(NAME levelpaint.refuses.unknown-character
  COMMAND zelvo_levelpaint ${CMAKE_CURRENT_LIST_FILE} ${ZELVO_TEST_OUTPUT_DIR}/levelpaint-bad.png)
set_tests_properties(levelpaint.refuses.unknown-character PROPERTIES WILL_FAIL TRUE)
