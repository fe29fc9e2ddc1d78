# The structure drawing of the tree (tools/structure/structure.py): fails when an include runs up
# the layers, and when one runs up between the game's folders or the files of one of them.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME structure.layers
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/structure/structure.py --strict
                   --root ${CMAKE_SOURCE_DIR})
  add_test(NAME structure.game
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/structure/structure.py --strict
                   --folder src --nested --summary --root ${CMAKE_SOURCE_DIR})
endif()
