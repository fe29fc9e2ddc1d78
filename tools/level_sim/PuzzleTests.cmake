# Included by tests/: the puzzle levels of tests/data/puzzles.txt (the file says its
# format). For each row, the losing route must end undecided or lost, and the hint route must
# show the row's object events and then win with its three seeds saved. The winning run also
# prints the fire, ray and soft-body reports, so that a row can ask for a jet, a beam or a floater.
set(ZELVO_PUZZLES ${CMAKE_SOURCE_DIR}/tests/data/puzzles.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_PUZZLES})
file(STRINGS ${ZELVO_PUZZLES} zelvo_puzzle_rows REGEX "^[^#]")
foreach(row ${zelvo_puzzle_rows})
  string(FIND "${row}" "|" bar)
  if(bar LESS 1)
    message(FATAL_ERROR "puzzles.txt: no LEVEL|EVENTS in '${row}'")
  endif()
  string(SUBSTRING "${row}" 0 ${bar} level)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${row}" ${bar} -1 events)
  string(REPLACE "\\n" "\n" events "${events}")
  get_filename_component(base ${level} NAME)
  string(REPLACE "/" "-" name ${level})
  set(image ${ZELVO_CONTENT_DIR}/Zelvo/Levels/${level}.png)
  zelvo_add_checked_test(NAME level_sim.puzzle.wrong.${name}
    COMMAND level_sim ${image} --steps 3600 --hints ${CMAKE_SOURCE_DIR}/tests/data/levels/${base}_wrong.xml
    PASS "result=(undecided|lost) step=" FAIL "result=won")
  zelvo_add_checked_test(NAME level_sim.puzzle.win.${name}
    COMMAND level_sim ${image} --steps 3600 --events --fire --rays --bodies --hints ${ZELVO_CONTENT_DIR}/Zelvo/Hints/${base}_hints.xml
    PASS "${events}.*result=won step=[0-9]+ reason=0 seeds saved=3 failed=0 total=3\n")
  # The game on a 320x480 view crops the image to 80 columns: the same route must win there too,
  # with every seed saved by the time it is won.
  zelvo_add_checked_test(NAME level_sim.puzzle.win80.${name}
    COMMAND level_sim ${image} --grid-width 80 --steps 3600 --until-verdict --hints ${ZELVO_CONTENT_DIR}/Zelvo/Hints/${base}_hints.xml
    PASS "result=won step=[0-9]+ reason=0 seeds saved=3 failed=0 total=3\n")
endforeach()
