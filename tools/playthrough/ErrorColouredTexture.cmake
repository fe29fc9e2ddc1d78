# The walk on a content tree whose menu pattern is painted in the error texture's colours: a
# real file, so only the pixels show it, on the menus the walk passes between its steps as on
# those it stops at. The walk must fail on the pink once the pattern is on screen. The tree
# links to the build's content, file by file on the texture's way.
#   cmake -DWALK=<zelvo_playthrough> -DCONTENT=<the build's content> -DPINK=<the painted PNG>
#         -DOUT=<scratch folder> -P ...
include(${CMAKE_CURRENT_LIST_DIR}/ContentWithout.cmake)
zelvo_content_without(${CONTENT} ${OUT} Zelvo/Textures/menu_pattern.png ${PINK})
execute_process(COMMAND ${WALK} --no-menus --levels 1 --content ${OUT}/content --data-dir ${OUT}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${OUT})
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the walk ended with ${rc}, not 1:\n${out}${err}")
endif()
if(NOT out MATCHES "FAIL frame [0-9]+ screen [0-9]+ \\([^)]*\\): error texture drawn \\([0-9]+ pixels\\)")
  message(FATAL_ERROR "the walk did not see the error texture's colours:\n${out}")
endif()
if(out MATCHES "missing texture")
  message(FATAL_ERROR "the painted pattern was taken for a missing file:\n${out}")
endif()
