# Warnings and the engine's no-exceptions, no-RTTI convention, applied per target.
function(zelvo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(zelvo_engine_code target)
  zelvo_target_defaults(${target})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
endfunction()

# Sources of a folder tree, picked up as files are added.
function(zelvo_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()
