# Included by tests/: griddump --collision on a painted 6 x 5 block of dirt. The cleanup cuts the
# four corners, whose slants still give the emptied corner cells a segment; the ring of surface
# cells holds solid cells, and an inner cell's closest edge cell is the first surface cell of its
# ring (above, above right, above left, ...).
zelvo_add_checked_test(NAME griddump.help COMMAND zelvo_griddump --help PASS "--collision")
set(ZELVO_GRIDDUMP_EXPECTED
  "collision status\n000000000000\n000000000000\n000111111000\n000112211000\n000122221000\n"
  "000112211000\n000111111000\n000000000000\n000000000000\n\n"
  "smoothing edges\n000000000000\n000000000000\n000091130000\n000900003000\n000800002000\n"
  "000c00006000\n0000c4460000\n"
  ".*segments \\(cell x y, tag, start, end\\)\n"
  "    3   2  1  \\(-2\\.400, 1\\.200\\) \\(-1\\.600, 2\\.000\\)\n"
  "    4   2  1  \\(-1\\.600, 2\\.000\\) \\(1\\.600, 2\\.000\\)\n"
  ".*    8   6  1  \\(2\\.400, -1\\.200\\) \\(1\\.600, -2\\.000\\)\n"
  ".*closest edge cells[^\n]*\n"
  "    5   3    5   2\n    6   3    6   2\n    4   4    4   3\n    5   4    4   3\n")
string(CONCAT ZELVO_GRIDDUMP_EXPECTED ${ZELVO_GRIDDUMP_EXPECTED})
zelvo_add_checked_test(NAME griddump.collision
  COMMAND zelvo_griddump --collision ${ZELVO_TEST_LEVELS_DIR}/dirtblock.png
  PASS "${ZELVO_GRIDDUMP_EXPECTED}" FAIL "ZDL. ERROR")
# On a shipped level every texture the world asks for is found in the build's content: the
# program prints no error.
zelvo_add_checked_test(NAME griddump.shipped_level
  COMMAND zelvo_griddump ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/1-4.png
  PASS "[0-9]" FAIL "ERROR|cannot be read")
