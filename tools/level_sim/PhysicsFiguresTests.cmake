# Included by tests/: the physical-equivalence check. Every entry of the record is run again with
# the current fluid step and must stay within its tolerances (fluidsim --check-figures for the dam
# breaks, CheckPhysicsFigures.cmake for the levels), and the record must name every shipped level.
include(${CMAKE_SOURCE_DIR}/tools/level_sim/PhysicsFigures.cmake)
set(ZELVO_PHYSICS_RECORD ${CMAKE_SOURCE_DIR}/tests/data/physics_figures.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZELVO_PHYSICS_RECORD}
             ${CMAKE_SOURCE_DIR}/tools/level_sim/PhysicsFigures.cmake)
file(STRINGS ${ZELVO_PHYSICS_RECORD} ZELVO_PHYSICS_ENTRIES REGEX "^(figures dambreak|level|flow) ")
set(recorded_levels)
foreach(line ${ZELVO_PHYSICS_ENTRIES})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 kind)
  if(kind STREQUAL "figures")
    list(GET fields 2 preset)
    list(GET fields 3 pairs)
    add_test(NAME physics.dambreak.${preset}.${pairs}
      COMMAND fluidsim --preset ${preset} --max-pairs ${pairs} --check-figures ${ZELVO_PHYSICS_RECORD})
    # The game's pair array: never full, so its water does what water with every pair kept does.
    if(pairs EQUAL ZELVO_PHYSICS_EVERY_PAIR)
      add_test(NAME physics.dambreak.${preset}.game
        COMMAND fluidsim --preset ${preset} --check-figures ${ZELVO_PHYSICS_RECORD} --record-pairs ${pairs})
    endif()
    continue()
  endif()
  if(kind STREQUAL "flow")
    list(GET fields 1 name)
    add_test(NAME physics.flow.${name}
      COMMAND ${CMAKE_COMMAND} -DLEVEL_SIM=$<TARGET_FILE:level_sim> -DIMAGE_DIR=${ZELVO_TEST_LEVELS_DIR}
              -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/physics-check/flow-${name} "-DENTRY=${fields}"
              -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckFlowFigures.cmake)
    continue()
  endif()
  list(GET fields 1 name)
  list(APPEND recorded_levels ${name})
  # Each level runs five times over; the sanitized build computes the same figures (the state
  # hashes agree between the builds) and would only spend minutes doing so.
  if(ZELVO_SANITIZE)
    continue()
  endif()
  string(REPLACE "/" "-" id "${name}")
  add_test(NAME physics.level.${id}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCONTENT_DIR=${ZELVO_CONTENT_DIR}
            -DLEVEL_SIM=$<TARGET_FILE:level_sim>
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/physics-check/${id} "-DENTRY=${fields}"
            -P ${CMAKE_SOURCE_DIR}/tools/level_sim/CheckPhysicsFigures.cmake)
endforeach()
zelvo_add_every_level_test(physics.every_level_recorded ${CMAKE_SOURCE_DIR} "${recorded_levels}")
