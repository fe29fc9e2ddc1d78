# Included by tests/: level_sim's help, its refusals of images it cannot use (one error line,
# exit status 1) and a short run of a painted level.
add_test(NAME level_sim.help COMMAND level_sim --help)
set_tests_properties(level_sim.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: level_sim IMAGE --steps N")
set(ZELVO_LEVEL_SIM_CHECK ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckRefusal.cmake)
add_test(NAME level_sim.refuses.missing
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${ZELVO_TEST_OUTPUT_DIR}/no-such-level.png
          -P ${ZELVO_LEVEL_SIM_CHECK})
add_test(NAME level_sim.refuses.undecodable
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${ZELVO_TEST_OUTPUT_DIR}/not-an-image.png
          -DGARBAGE=1 -P ${ZELVO_LEVEL_SIM_CHECK})
add_test(NAME level_sim.pour COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/pour.png --steps 120 --fps 30)
set_tests_properties(level_sim.pour PROPERTIES
  PASS_REGULAR_EXPRESSION "t=2s steps=120 steam=[0-9]+ water=[0-9]+ ooze=[0-9]+ toxic=0 oil=[0-9]+ burning=0 pairs=[0-9]+ exits=[0-9]+ changed=[0-9]+")
add_test(NAME level_sim.load_only.zelvo-1-4
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:level_sim> -DLEVEL=/Zelvo/Levels/zelvo/1-4.png
    -DEXPECTED=${CMAKE_SOURCE_DIR}/tests/data/level_sim/zelvo-1-4.txt
    -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CompareDump.cmake)
# Heat and cold from the command line: the ice region of 8 cells melts into its 2 frozen water
# particles, cold water turns to oil six at a time, and the mixing level's pairs all report
# contacts in the first second.
add_test(NAME level_sim.heat_ice
  COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/ice.png --steps 60 --heat 7,4,10 --cool 10,25,20)
set_tests_properties(level_sim.heat_ice PROPERTIES
  PASS_REGULAR_EXPRESSION "step=10 heat 7,4: ice region of 8 cells water\\+2\nstep=20 cool 10,25: water #[0-9]+ pool=[0-9]+ water-6 oil\\+6")
add_test(NAME level_sim.mix COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/mix.png --steps 60)
set_tests_properties(level_sim.mix PROPERTIES
  PASS_REGULAR_EXPRESSION "mix oil\\+burning=[1-9][0-9]* mix toxic\\+oil=[1-9][0-9]* mix toxic\\+burning=[1-9][0-9]* mix water\\+toxic=[1-9][0-9]* mix water\\+burning=[1-9][0-9]* mix water\\+oil=[1-9][0-9]* explosions=[0-9]+")
