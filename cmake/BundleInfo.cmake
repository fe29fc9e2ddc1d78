# Writes the bundle information header from the commit being built. Run at every build with
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -DPRESET=... -P BundleInfo.cmake
# and rewrites the header only when a value changed, so an unchanged tree relinks nothing.
function(git_value out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

git_value(BUILD_NUMBER rev-list --count HEAD)
git_value(BUILD_DATE log -1 --format=%cs)
git_value(COMMIT rev-parse --short HEAD)
if(BUILD_NUMBER STREQUAL "")
  set(BUILD_NUMBER 0)
endif()
if(COMMIT STREQUAL "")
  set(COMMIT unknown)
endif()

set(text "// Made by the build from the commit it was built from.\n#pragma once\n\n")
string(APPEND text "#define ZELVO_BUNDLE_VERSION \"${VERSION}\"\n")
string(APPEND text "#define ZELVO_BUILD_NUMBER \"${BUILD_NUMBER}\"\n")
string(APPEND text "#define ZELVO_BUILD_DATE \"${BUILD_DATE}\"\n")
string(APPEND text "#define ZELVO_BUILD_INFO \"commit ${COMMIT}, preset ${PRESET}\"\n")

set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
