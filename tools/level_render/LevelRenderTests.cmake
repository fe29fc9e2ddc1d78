# Included by tests/: level_render's help, a refused level, and frames of a shipped level with
# its GL figures, on each of the fluids' three memory-class paths.
zelvo_add_checked_test(NAME level_render.help COMMAND level_render --help
  PASS "usage: level_render LEVEL --out")
zelvo_add_checked_test(NAME level_render.refuses.missing
  COMMAND level_render ${ZELVO_TEST_OUTPUT_DIR}/no-such-level.png --out ${ZELVO_TEST_OUTPUT_DIR}/none.png STATUS 1)
zelvo_add_checked_test(NAME level_render.zelvo-1-1
  COMMAND level_render /Zelvo/Levels/zelvo/1-1.png --out ${ZELVO_TEST_OUTPUT_DIR}/level_render-1-1.png --steps 2
  PASS "frame: [1-9][0-9]* draw calls, [0-9]+ vertices, [0-9]+ buffer uploads, [0-9]+ bytes uploaded")
foreach(memory 64 128 512)
  zelvo_add_checked_test(NAME level_render.zelvo-1-1.memory-${memory}
    COMMAND level_render /Zelvo/Levels/zelvo/1-1.png --out ${ZELVO_TEST_OUTPUT_DIR}/level_render-1-1-${memory}.png
            --steps 30 --memory-class ${memory}
    PASS "frame: [1-9][0-9]* draw calls, [0-9]+ vertices, [0-9]+ buffer uploads, [0-9]+ bytes uploaded")
endforeach()
