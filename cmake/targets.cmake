# What each of this project's targets is built with, given target by
# target rather than to whole folders.

# A folder's headers, reachable as "FOLDER/name.h" for TARGET (and, PUBLIC,
# for what links it) and for nothing else: the include path holds a link
# to this one folder, not the whole tree, so a header of another folder is
# found only through that folder's target, and a front end that includes
# another's fails to build.
function(kelvane_headers target scope)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/headers)
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The warnings every target of the project is held to, and the sanitizers
# when they are asked for: linked PUBLIC by calc, which everything of the
# project builds on, so that the sanitizers' runtime is linked wherever
# their code is.
add_library(kelvane_flags INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kelvane_flags INTERFACE -Wall -Wextra -Wpedantic)
endif()
if(KELVANE_SANITIZE)
  target_compile_options(kelvane_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                 -fno-omit-frame-pointer)
  target_link_options(kelvane_flags INTERFACE -fsanitize=address,undefined)
endif()
