# editorrun adds a spout to the test level, saves it and reads the saved file back.
zelvo_add_checked_test(NAME editorrun.help COMMAND zelvo_editorrun --help PASS "usage: zelvo_editorrun")
# A spout added to the test level (five objects and the portal's door), saved, and the saved file
# opened again: the spout is in it.
zelvo_add_checked_test(NAME editorrun.add-and-save
  COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --add /Zelvo/Objects/open_spout.hs 3,-4
          --save ${ZELVO_TEST_OUTPUT_DIR}/editorrun-test.xml --frames 3 --png ${ZELVO_TEST_OUTPUT_DIR}/editorrun-test.png
  PASS "objects: 7\n.*Spout7 at 3.00,-4.00 \\(/Zelvo/Objects/open_spout.hs\\)\n.*saved .*editorrun-test.xml\n.*reloaded: 7 objects")
zelvo_add_checked_test(NAME editorrun.refuses.bad-position COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --add x.hs 3 STATUS 2)
zelvo_add_checked_test(NAME editorrun.refuses.missing-level COMMAND zelvo_editorrun --frames 2 STATUS 2)
