# One library per folder of src/, each reachable only by what links it.
#
# Sources include headers by their folder ("gfx/framebuffer.h"). A library's
# include root is a directory of the build tree that holds a single link to
# its own folder, so including the header of a library one does not link
# fails to compile instead of working by accident.

# velmora_library(NAME FOLDER SOURCES...): a static library of src/FOLDER
# that exposes that folder's headers to whatever links it.
function(velmora_library name folder)
  add_library(${name} STATIC ${ARGN})
  velmora_expose_headers(${name} ${folder})
endfunction()

# velmora_expose_headers(TARGET FOLDER): TARGET and its dependents reach
# src/FOLDER's headers as "FOLDER/name.h", and nothing else of src/.
function(velmora_expose_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  set(link ${root}/${folder})
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
