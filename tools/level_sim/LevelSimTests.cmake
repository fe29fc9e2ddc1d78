# Included by tests/: level_sim's help, its refusals of images it cannot use (one error line,
# exit status 1) and a short run of a painted level.
zelvo_add_checked_test(NAME level_sim.help COMMAND level_sim --help PASS "usage: level_sim IMAGE --steps N")
set(ZELVO_LEVEL_SIM_CHECK ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckRefusal.cmake)
add_test(NAME level_sim.refuses.missing
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${ZELVO_TEST_OUTPUT_DIR}/no-such-level.png
          -P ${ZELVO_LEVEL_SIM_CHECK})
add_test(NAME level_sim.refuses.undecodable
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${ZELVO_TEST_OUTPUT_DIR}/not-an-image.png
          -DGARBAGE=1 -P ${ZELVO_LEVEL_SIM_CHECK})
zelvo_add_checked_test(NAME level_sim.pour COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/pour.png --steps 120 --fps 30
  PASS "t=2s steps=120 steam=[0-9]+ water=[0-9]+ ooze=[0-9]+ toxic=0 oil=[0-9]+ burning=0 pairs=[0-9]+ exits=[0-9]+ changed=[0-9]+")
add_test(NAME level_sim.load_only.zelvo-1-4
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:level_sim> -DLEVEL=/Zelvo/Levels/zelvo/1-4.png
    -DEXPECTED=${CMAKE_SOURCE_DIR}/tests/data/level_sim/zelvo-1-4.txt
    -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CompareDump.cmake)
# The spout level: the source pours 300 particles; the relay passes each one on or breaks; the
# two downstream spouts pour what they got into the drains.
zelvo_add_checked_test(NAME level_sim.spouts
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-2.png --steps 900
  PASS "spout source type=0 emitted=300 queued=0 absorbed=0.*spout relay type=3 emitted=0 queued=0 absorbed=[1-9][0-9]*.*spout right type=0 emitted=[1-9][0-9]* queued=0.*spouts emitted=[0-9]+ absorbed=[0-9]+ live=[0-9]+ exited=[0-9]+")
# Scripted fingers and blasts: fingers dig only dirt, a tap and a stroke count two strokes; a
# bomb clears rock as well; malformed scripts, heat and cold included, are refused with one line
# and exit status 2.
zelvo_add_checked_test(NAME level_sim.fingers
  COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/dig.png --steps 60 --tap 5,90 --stroke 2,30,87,30,12@10
  PASS "dug dirt=[1-9][0-9]* wood=0 rock=0 ice=0 algae=0 coal=0 portal=0 strokes=2")
zelvo_add_checked_test(NAME level_sim.bomb
  COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/blast.png --steps 30 --bomb 45,60,25,1000@5
  PASS "dug dirt=0 wood=0 rock=[1-9][0-9]* ice=0 algae=0 coal=0 portal=0 strokes=0")
set(ZELVO_LEVEL_SIM_BAD_SCRIPTS "--tap 1,x" "--tap 1" "--tap ,2" "--tap 1,2@-1" "--tap 1,2@" "--bomb nan,1,2,3"
    "--stroke 1,2,3,4,0" "--stroke 1,2,3,4,2.5" "--stroke 1,2,3,4,5,6" "--heat 1,2" "--cool 1,2,-3"
    "--heat 1,2,3x" "--grid-width 79" "--grid-width 91" "--grid-width 8x" "--jitter x" "--jitter -1"
    "--jitter 1.5" "--jitter 4294967296")
foreach(script ${ZELVO_LEVEL_SIM_BAD_SCRIPTS})
  string(MAKE_C_IDENTIFIER "${script}" id)
  add_test(NAME level_sim.refuses.script${id}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${CMAKE_BINARY_DIR}/test-levels/dig.png
            "-DARGS=--steps 10 ${script}" -DRC=2 -P ${ZELVO_LEVEL_SIM_CHECK})
endforeach()
# A jittered run: fluid there from the start, and fluid that a spout pours first.
foreach(case "pour|${CMAKE_BINARY_DIR}/test-levels/pour.png|30" "spout|${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-2.png|120")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 image)
  list(GET fields 2 steps)
  add_test(NAME level_sim.jitter.${name}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${image} -DSTEPS=${steps}
            -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckJitter.cmake)
endforeach()
# Heat and cold from the command line: the ice region of 8 cells melts into its 2 frozen water
# particles, cold water turns to oil six at a time, and the mixing level's pairs all report
# contacts in the first second.
zelvo_add_checked_test(NAME level_sim.heat_ice
  COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/ice.png --steps 60 --heat 7,4,10 --cool 10,25,20
  PASS "step=10 heat 7,4: ice region of 8 cells water\\+2\nstep=20 cool 10,25: water #[0-9]+ pool=[0-9]+ water-6 oil\\+6")
zelvo_add_checked_test(NAME level_sim.mix COMMAND level_sim ${CMAKE_BINARY_DIR}/test-levels/mix.png --steps 60
  PASS "mix oil\\+burning=[1-9][0-9]* mix toxic\\+oil=[1-9][0-9]* mix toxic\\+burning=[1-9][0-9]* mix water\\+toxic=[1-9][0-9]* mix water\\+burning=[1-9][0-9]* mix water\\+oil=[1-9][0-9]* explosions=[0-9]+")
# The portal chain: the relay drain feeds the generator, whose door fills, fires its twenty
# through the portal spout and is done.
zelvo_add_checked_test(NAME level_sim.portal
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-3.png --steps 3000
  PASS "door PORTAL_DOOR_0 lit=20 received=[0-9]+/20 full=1 finished=1")
# Runs of the small levels (name|level|steps|options|expected). Object reports: each object's
# level run with --events prints the report its fluid brings about. The game state's verdict:
# three seeds under spouts and the portal chain are won untouched, the dry portal is lost for
# lack of fluid once its grace of about 36 steps has run out, hot water kills the oil generator,
# and a duck goal below the seeds saved fails the seed level.
# The effects objects make: the flipped switch pulses three times, at the switch and at the block
# it drives (not at the one with NoPulse), and smokes while on; the lit fuse smokes; the icicle
# drips. A tap over the buried collectible digs.
set(ZELVO_LEVEL_SIM_RUNS
  "events.seed|seed|600|--events|step=[0-9]+ seed seed full particle\nstep=[0-9]+ seed seed star hatched=1 died=0\n"
  "events.switch|switch|300|--events|step=[0-9]+ switch flip on"
  "events.bomb|bomb|600|--events|step=[0-9]+ bomb bomb lit\n.*step=[0-9]+ bomb bomb blast radius=15 power=4000\n"
  "events.fan|fan|60|--events|step=[0-9] fan fan on\n"
  "effects.switch|switch|300|--events|step=8[0-9] switch flip pulse\n.*step=1[0-9][0-9] switch flip pulse\n.*step=1[0-9][0-9] switch flip pulse\n.*effects fuse_smoke=0 switch_smoke=[1-9][0-9]* pulses=3 rings=6 "
  "effects.bomb|bomb|600|--events|effects fuse_smoke=[1-9][0-9]* switch_smoke=0 pulses=0 rings=0 "
  "effects.icicle|icicle|600|--events|effects fuse_smoke=0 switch_smoke=0 pulses=0 rings=0 icicle_drops=[1-9][0-9]* "
  "dig.collectible|collectible|10|--tap 15,28@2|dug dirt=[1-9][0-9]* "
  "verdict.seeds|seeds|1200||result=won step=[0-9]+ reason=0 seeds saved=3 failed=0 total=3\n$"
  "verdict.portal|3|600||result=won step=[0-9]+ reason=0 seeds saved=0 failed=0 total=0\n$"
  "verdict.dry|dry|120||result=lost step=3[6-8] reason=1 seeds saved=0 failed=0 total=0\n$"
  "verdict.hotwater|hotwater|600||result=lost step=[0-9]+ reason=3 seeds saved=0 failed=0 total=0\n$"
  "verdict.seeds.ducks|seeds|1200|--requirements ducks:2|result=lost step=[0-9]+ reason=6 seeds saved=3 failed=0 total=3\n$")
foreach(case ${ZELVO_LEVEL_SIM_RUNS})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 level)
  list(GET fields 2 steps)
  list(GET fields 3 options)
  list(GET fields 4 expected)
  separate_arguments(options UNIX_COMMAND "${options}")
  zelvo_add_checked_test(NAME level_sim.${name}
    COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-${level}.png --steps ${steps} ${options}
    PASS "${expected}")
endforeach()
# Without --events no report is printed.
add_test(NAME level_sim.events.off
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-bomb.png --steps 600)
set_tests_properties(level_sim.events.off PROPERTIES FAIL_REGULAR_EXPRESSION "step=[0-9]+ bomb")
# The pipes level: its pipes and the plug's track (two markers on its three segments) are listed;
# a blast that bursts pipes at the start of the 120-degree pipe runs five explosions along it from
# that end, and the pipe goes.
zelvo_add_checked_test(NAME level_sim.pipes
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-pipes.png --steps 300 --burst 50,45,2,1000@30
  PASS "pipe corner80 type=segmented sprites=2 markers=0 shapes=1 .*pipe smooth type=smooth sprites=0 markers=0 shapes=1 .*pipe _autotrack[0-9]+ track of=plug type=segmented sprites=1 markers=2 shapes=0 .*step=3[0-9] pipe corner120 burst from=start points=5\nstep=[0-9]+ pipe corner120 gone")
# Fire: the jets burn through wood, are held by dirt and kill the seed in their lane; the cycling
# jet goes out and is lit again. Water poured from the basin puts the fire wall's ten flames out.
zelvo_add_checked_test(NAME level_sim.fire_rays
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-fireray.png --steps 420 --fire --events
  PASS "step=[0-9]+ seed seed dead.*fire ray jet_dirt lit=1 units=[0-9]+ max=30 impact=[0-9.]+ a=dirt b=dirt seed=0.*fire ray jet_cycling lit=0 units=0 .*fire ray jet_cycling lit=1")
# Rays: the cold beam passes the stopper and turns to sludge where it crosses the sludge beam;
# the hot beam turns to sludge across it and reflects off the mirror; the turf ray, tapped on,
# pops the balloon and fires.
zelvo_add_checked_test(NAME level_sim.rays
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-rays.png --steps 120 --rays --events --tap 5,33@30
  PASS "ray sludge kind=3 on=1 switches=0 crossings=0 .*ray cold kind=0 on=1 switches=0 crossings=1 points=[-0-9.,]+:0 [-0-9.,]+:3 [-0-9.,]+:3\n.*ray hot kind=1 on=1 switches=0 crossings=1 points=[-0-9.,]+:1 [-0-9.,]+:3 [-0-9.,]+:3 [-0-9.,]+:3\n.*ray turf kind=4 on=0 switches=2 ")
zelvo_add_checked_test(NAME level_sim.fire_wall
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-firewall.png --steps 240 --fire
          --stroke 18,10,22,10,10@30
  PASS "fire wall wall lit=1 flames=10 water=0.*fire wall wall lit=1 flames=0 water=[1-9][0-9]*")
# Soft bodies: once a second each floater's place, turn, buoyancy contact, points in solid terrain
# and removal; after ten seconds the dry one rests clear of the rock, the wet one still floats.
zelvo_add_checked_test(NAME level_sim.bodies.dry
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-floater-dry.png --steps 600 --bodies
  PASS "t=10s body float x=[-0-9.]+ y=[-0-9.]+ angle=[-0-9.]+ buoyancy=0.00 in_solid=0 removed=0")
zelvo_add_checked_test(NAME level_sim.bodies.water
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-floater-water.png --steps 600 --bodies
  PASS "t=10s body float x=[-0-9.]+ y=[-0-9.]+ angle=[-0-9.]+ buoyancy=[0-9.]*[1-9][0-9.]* in_solid=0 removed=0")
# Water balloons and temperature balls with --events: the spout fills its balloon to 50 and pours
# the rest into the level once it lets go; both balloons burst on the coal ceiling; one bursts on
# a block that pops balloons; the cold ball freezes the water, the hot one melts the ice.
zelvo_add_checked_test(NAME level_sim.balloons.spout
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-balloon-spout.png --steps 300 --events
  PASS "balloon balloon added_on_spout particles=1 held=6.*balloon balloon detached particles=0 held=50.*spout source type=0 emitted=15 queued=0")
zelvo_add_checked_test(NAME level_sim.balloons.coal
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-balloon-coal.png --steps 600 --events
  PASS "balloon left coal particles=20 held=20.*balloon right coal particles=22 held=22")
zelvo_add_checked_test(NAME level_sim.balloons.objects
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-balloon-objects.png --steps 600 --events
  PASS "balloon popped popsballoons particles=15 held=15")
zelvo_add_checked_test(NAME level_sim.balls
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-balls.png --steps 120 --events --bodies
  PASS "ball cold freeze.*ball hot melt.*t=1s body cold removed=1\nt=1s body hot removed=1")
# Matter bars: water stays on the flat one, the bent beam gets three mitred bars, the hot beam fires.
zelvo_add_checked_test(NAME level_sim.matter
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/extras-matter.png --steps 120 --rays
  PASS "t=2s steps=120 steam=0 water=54 .*ray hot kind=1 on=0 switches=1.*bar flat shape=1 points=-22.44,6.24 -22.44,2.56 23.10,2.56 23.10,6.24\nbar bent shape=1 points=3.36,-14.44 7.04,-14.44 7.04,-3.61 3.36,0.07\nbar bent shape=2 points=3.36,0.07 7.04,-3.61 14.56,-3.61 18.24,0.07\nbar bent shape=3")
# What a pipe carries: water dropped straight past the pipe of V2-2 never runs along it.
zelvo_add_checked_test(NAME level_sim.pipe_carried.none
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/vroon/v2-2.png --steps 1200
          --hints ${CMAKE_SOURCE_DIR}/tests/data/levels/v2-2_wrong.xml
  PASS "\npipe bridge carried=0\n")
# The shipped hint files are real solutions: every level the shipped database lists has one, found
# by the level's base name as the game finds it, and its strokes, played as fingers, win the level;
# each challenge is won by its level's strokes under the challenge's requirements. The lists are
# read from the database's rows, so a level added there is tested here.
set(ZELVO_DATA_SQL ${CMAKE_SOURCE_DIR}/Content/Zelvo/Data/data.sql)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_DATA_SQL})
file(STRINGS ${ZELVO_DATA_SQL} zelvo_level_rows REGEX "^  \\([0-9]+, '[^']*', '/Zelvo/Levels/[^']+'")
set(ZELVO_LISTED_LEVELS)
foreach(row ${zelvo_level_rows})
  string(REGEX MATCH "'/Zelvo/Levels/([^']+)'" unused "${row}")
  list(APPEND ZELVO_LISTED_LEVELS ${CMAKE_MATCH_1})
endforeach()
# The determinism record runs most of these hint routes too, with the same strokes and steps: such
# a level's route is run once, and CheckStateHash.cmake checks both its verdict and its recorded
# state (StateHashTests.cmake then leaves the record's entry for the level to this test).
set(ZELVO_STATE_HASH_RECORD_FILE ${CMAKE_SOURCE_DIR}/tests/data/state_hashes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_STATE_HASH_RECORD_FILE})
file(STRINGS ${ZELVO_STATE_HASH_RECORD_FILE} zelvo_hashed_hint_runs REGEX "^level [^ ]+ 3600 [^ ]+_hints\\.xml ")
function(zelvo_hint_test name level requirements verdict)
  get_filename_component(base ${level} NAME)
  set(options)
  if(requirements)
    set(options --requirements ${requirements})
  else()
    foreach(line ${zelvo_hashed_hint_runs})
      string(REPLACE " " ";" entry "${line}")
      list(GET entry 1 hashed)
      list(GET entry 3 hints)
      if(hashed STREQUAL level AND hints STREQUAL "${base}_hints.xml")
        add_test(NAME level_sim.hints.${name}
          COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCONTENT_DIR=${ZELVO_CONTENT_DIR}
                  -DFLUIDSIM=$<TARGET_FILE:fluidsim> -DLEVEL_SIM=$<TARGET_FILE:level_sim> "-DENTRY=${entry}"
                  "-DVERDICT=${verdict}" -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckStateHash.cmake)
        set_property(GLOBAL APPEND PROPERTY ZELVO_STATE_HASH_CHECKED_BY_HINTS ${level})
        return()
      endif()
    endforeach()
  endif()
  zelvo_add_checked_test(NAME level_sim.hints.${name}
    COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/${level}.png --steps 3600 ${options}
            --hints ${ZELVO_CONTENT_DIR}/Zelvo/Hints/${base}_hints.xml
    PASS "${verdict}")
endfunction()
# The hints of these levels show a way that earns every star the level offers: each of its three
# seeds saved, none lost.
set(ZELVO_ALL_STAR_HINTS zelvo/1-1 zelvo/1-2 zelvo/1-3 zelvo/1-4 zelvo/1-5 zelvo/1-bonus1 zelvo/2-1 zelvo/2-2
    zelvo/2-3 zelvo/extras-1 secret/s-1 vroon/v1-1 vroon/v1-2 vroon/v1-3 vroon/v1-bonus1 vroon/v1-bonus2
    vroon/v2-tutorial vroon/v2-1)
foreach(level ${ZELVO_LISTED_LEVELS})
  string(REPLACE "/" "-" name ${level})
  if(level IN_LIST ZELVO_ALL_STAR_HINTS)
    zelvo_hint_test(${name} ${level} "" "result=won step=[0-9]+ reason=0 seeds saved=3 failed=0 total=3")
  else()
    zelvo_hint_test(${name} ${level} "" "result=won step=[0-9]+")
  endif()
endforeach()
foreach(level ${ZELVO_ALL_STAR_HINTS})
  if(NOT level IN_LIST ZELVO_LISTED_LEVELS)
    message(FATAL_ERROR "the all-star hint level ${level} is not listed in ${ZELVO_DATA_SQL}")
  endif()
endforeach()
# The game on a 320x480 view crops the image to 80 columns, and a route that wins only on the
# whole image earns fewer stars there: the zelvo story levels' strokes must also win at 80 columns
# with every seed saved by the time the level is won (the puzzle levels have their own such runs).
set(ZELVO_ALL_STAR_HINTS_80 zelvo/1-1 zelvo/1-2 zelvo/1-3 zelvo/1-4 zelvo/1-5 zelvo/1-bonus1 zelvo/2-1 zelvo/2-2
    zelvo/2-3 zelvo/extras-1 secret/s-1)
foreach(level ${ZELVO_ALL_STAR_HINTS_80})
  get_filename_component(base ${level} NAME)
  string(REPLACE "/" "-" name ${level})
  zelvo_add_checked_test(NAME level_sim.hints80.${name}
    COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/${level}.png --grid-width 80 --steps 3600 --until-verdict
            --hints ${ZELVO_CONTENT_DIR}/Zelvo/Hints/${base}_hints.xml
    PASS "result=won step=[0-9]+ reason=0 seeds saved=3 failed=0 total=3\n")
endforeach()
file(STRINGS ${ZELVO_DATA_SQL} zelvo_challenge_rows REGEX "^  \\([0-9]+, [01], [01], '/Zelvo/Levels/[^']+', '[^']*'")
foreach(row ${zelvo_challenge_rows})
  string(REGEX MATCH "^  \\(([0-9]+), [01], [01], '/Zelvo/Levels/([^']+)', '([^']*)'" unused "${row}")
  zelvo_hint_test(challenge${CMAKE_MATCH_1} ${CMAKE_MATCH_2} "${CMAKE_MATCH_3}" "result=won step=[0-9]+")
endforeach()
add_test(NAME level_sim.refuses.hints
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level_sim> -DIMAGE=${CMAKE_BINARY_DIR}/test-levels/dig.png
          "-DARGS=--steps 10 --hints ${ZELVO_TEST_OUTPUT_DIR}/no-such-hints.xml" -DRC=2
          -P ${ZELVO_LEVEL_SIM_CHECK})
# A level that nobody touches is neither won nor lost: its goal's fluid is there and can reach the
# portal's door once the player digs.
foreach(level ${ZELVO_LISTED_LEVELS})
  string(REPLACE "/" "-" name ${level})
  zelvo_add_checked_test(NAME level_sim.untouched.${name}
    COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/${level}.png --steps 600
    PASS "result=undecided step=-1")
endforeach()
# Digging round the boulder of the second level leads its water to the relay and wins.
zelvo_add_checked_test(NAME level_sim.dug.zelvo-1-2
  COMMAND level_sim ${ZELVO_CONTENT_DIR}/Zelvo/Levels/zelvo/1-2.png --steps 3000
          --stroke 45,21,28,50,30 --stroke 28,50,28,75,30@60 --stroke 28,75,45,100,30@120
  PASS "result=won step=[0-9]+")
