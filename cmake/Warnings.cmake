# Warnings and the engine's no-exceptions, no-RTTI convention, applied per target.
# RTTI is off everywhere: a class whose key function sits in no-RTTI engine code has no typeinfo, so a
# test or shell deriving from it would not link otherwise.
function(zelvo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
endfunction()

function(zelvo_engine_code target)
  zelvo_target_defaults(${target})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
endfunction()

# Sources of a folder tree, picked up as files are added.
function(zelvo_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()
