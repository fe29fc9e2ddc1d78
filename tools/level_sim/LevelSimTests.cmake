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
# The spout level: the source pours 300 particles; the relay passes each one on or breaks; the
# two downstream spouts pour what they got into the drains.
add_test(NAME level_sim.spouts
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-2.png --steps 900)
set_tests_properties(level_sim.spouts PROPERTIES
  PASS_REGULAR_EXPRESSION "spout source type=0 emitted=300 queued=0 absorbed=0.*spout relay type=3 emitted=0 queued=0 absorbed=[1-9][0-9]*.*spout right type=0 emitted=[1-9][0-9]* queued=0.*spouts emitted=[0-9]+ absorbed=[0-9]+ live=[0-9]+ exited=[0-9]+")
# The portal chain: the relay drain feeds the generator, whose door fills, fires its twenty
# through the portal spout and is done.
add_test(NAME level_sim.portal
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-3.png --steps 3000)
set_tests_properties(level_sim.portal PROPERTIES
  PASS_REGULAR_EXPRESSION "door PORTAL_DOOR_0 lit=20 received=[0-9]+/20 full=1 finished=1")
