# The texts a desktop build shows in its About box: the compiler, and the
# graphics library velmora2's window is drawn with, as configured (Xlib on
# Linux; velmora2-sdl reports the SDL it runs with; velmora2-replay
# --build-texts shows these).
set(VELMORA_COMPILER_TEXT "C++ (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION})")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VELMORA_COMPILER_TEXT "C++ (GCC ${CMAKE_CXX_COMPILER_VERSION})")
endif()
if(NOT DEFINED VELMORA_LIBRARY_TEXT)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(VELMORA_XLIB QUIET x11)
  endif()
  if(VELMORA_XLIB_VERSION)
    set(VELMORA_LIBRARY_TEXT "s knihovnou Xlib ${VELMORA_XLIB_VERSION}")
  else()
    set(VELMORA_LIBRARY_TEXT "s knihovnou Xlib")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_texts.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/build_texts.h @ONLY)
