# The walk on a content tree that lacks the hub's layout, as a checkout deleted under a running
# walk leaves it: the hub comes up without a card, and the walk must say so once the hub has
# settled, not wait out a timeout. The tree links to the build's content, file by file on the
# layout's way.
#   cmake -DWALK=<zelvo_playthrough> -DCONTENT=<the build's content> -DOUT=<scratch folder> -P ...
include(${CMAKE_CURRENT_LIST_DIR}/ContentWithout.cmake)
zelvo_content_without(${CONTENT} ${OUT} Zelvo/Data/SN_Hub_christmas.xml "")
execute_process(COMMAND ${WALK} --no-menus --levels 1 --content ${OUT}/content --data-dir ${OUT}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${OUT})
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the walk ended with ${rc}, not 1:\n${out}${err}")
endif()
if(NOT out MATCHES "FAIL frame [0-9]+ screen [0-9]+ \\([^)]*\\): hub: the hub shows no card to play \\(0 cards built\\)")
  message(FATAL_ERROR "the walk did not find the hub empty:\n${out}")
endif()
if(NOT err MATCHES "the hub's layout /Zelvo/Data/SN_Hub_christmas.xml cannot be read")
  message(FATAL_ERROR "the game did not say that the hub's layout is missing:\n${err}")
endif()
if(out MATCHES "not reached in")
  message(FATAL_ERROR "the walk waited at the empty hub:\n${out}")
endif()
