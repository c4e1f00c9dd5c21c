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
  velmora_refuse_climbing_includes(${name}_includes ${PROJECT_SOURCE_DIR}/src/${folder}/*.h
                                   ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  add_dependencies(${name} ${name}_includes)
endfunction()

# velmora_refuse_climbing_includes(CHECK GLOB...): the target CHECK, part of
# every build, fails while a file matching one of the globs includes a path
# with "..", which the compiler resolves beside the including file and so
# past the include roots.
function(velmora_refuse_climbing_includes check)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${check}.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" -DSTAMP=${stamp}
                             -P ${PROJECT_SOURCE_DIR}/cmake/ClimbingIncludes.cmake
                     DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/ClimbingIncludes.cmake
                     COMMENT "Checking the includes (${check})" VERBATIM)
  add_custom_target(${check} ALL DEPENDS ${stamp})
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
