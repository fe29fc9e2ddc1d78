# Included by tests/: hsinfo --check over every shipped object file, and over files it must refuse
# (each for its own reason).
add_test(NAME hsinfo.help COMMAND zelvo_hsinfo --help)
file(GLOB ZELVO_OBJECT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Content/Zelvo/Objects/*.hs)
foreach(file ${ZELVO_OBJECT_FILES})
  get_filename_component(name ${file} NAME)
  add_test(NAME hsinfo.check.${name} COMMAND zelvo_hsinfo /Zelvo/Objects/${name} --check --at 3,4 --scale 2)
endforeach()
set(ZELVO_HSINFO_REFUSALS
  "counter-clockwise.hs=check: 1 polygon\\(s\\) counter-clockwise"
  "frameless-sprite.hs=check: 1 sprite\\(s\\) without frames"
  "wrong-root.hs=load: failed \\(result 4\\)"
  "missing.hs=load: failed \\(result 3\\)"
  "softbody-short-uvs.hs=check: 3 UVs for an outline of 4 points"
  "softbody-vertex-index.hs=check: 1 spring or vertex index\\(es\\) out of range"
  "softbody-spring-index.hs=check: 1 spring or vertex index\\(es\\) out of range")
foreach(entry ${ZELVO_HSINFO_REFUSALS})
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} name)
  math(EXPR start "${split} + 1")
  string(SUBSTRING "${entry}" ${start} -1 reason)
  zelvo_add_checked_test(NAME hsinfo.refuses.${name} COMMAND zelvo_hsinfo ${CMAKE_SOURCE_DIR}/tests/data/objects/${name} --check
    STATUS 1 PASS "${reason}")
endforeach()
# A wood plug driven along a two-point path ends snapped on its last point, its motor off.
zelvo_add_checked_test(NAME hsinfo.steps.woodplug COMMAND zelvo_hsinfo /Zelvo/Objects/woodplug.hs --set PathIsGlobal=1
  "--set" "PathPos0=0 0" "--set" "PathPos1=10 0" --set MotorMoveSpeed=2 --set MotorOn=1 --steps 330
  PASS "step 330: position \\(10, 0\\) angle 0 motor idle")
