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
# Every object file the picker offers, added to the test level through the editor's add path, drawn,
# saved and read back: the run fails on a crash, an object not added or dropped, a line the editor
# had to tell, a failed save or a reread that gives other objects.
file(GLOB editorrun_objects RELATIVE ${CMAKE_SOURCE_DIR}/Content/Zelvo/Objects ${CMAKE_SOURCE_DIR}/Content/Zelvo/Objects/*.hs)
foreach(object IN LISTS editorrun_objects)
  string(REGEX REPLACE "\\.hs$" "" stem ${object})
  zelvo_add_checked_test(NAME editorrun.add-every-object.${stem}
    COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --add /Zelvo/Objects/${object} 3,-4 --frames 2
            --save ${ZELVO_TEST_OUTPUT_DIR}/editorrun-add-${stem}.xml)
endforeach()
# What the editor refuses ends the run with a failure: a definition file that does not exist, an
# object placed outside the level, a save into a folder that is not there.
zelvo_add_checked_test(NAME editorrun.refuses.missing-definition
  COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --add /Zelvo/Objects/no_such_object.hs 3,-4 --frames 2
  STATUS 1)
zelvo_add_checked_test(NAME editorrun.refuses.outside-the-level
  COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --add /Zelvo/Objects/star.hs 500,500 --frames 2
  STATUS 1)
zelvo_add_checked_test(NAME editorrun.refuses.unwritable-save
  COMMAND zelvo_editorrun --level /Zelvo/Levels/test.png --frames 2
          --save ${ZELVO_TEST_OUTPUT_DIR}/no-such-folder/editorrun.xml
  STATUS 1)
