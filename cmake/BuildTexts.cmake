# The texts a desktop build shows in its About box: the compiler, and the
# graphics library as configured (the SDL host reports the version it runs
# with; velmora2-replay --build-texts shows these).
set(VELMORA_COMPILER_TEXT "C++ (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION})")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VELMORA_COMPILER_TEXT "C++ (GCC ${CMAKE_CXX_COMPILER_VERSION})")
endif()
if(NOT DEFINED VELMORA_LIBRARY_TEXT)
  set(VELMORA_LIBRARY_TEXT "s knihovnou SDL ${SDL2_VERSION}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_texts.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/build_texts.h @ONLY)
