# The program as a web page: build/web/ gets index.html, page.js, velmora2.js
# and velmora2.wasm, the demo directory built into the module.
set(VELMORA_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's files go")

add_library(velmora_host_web STATIC src/hosts/web/web_host.cpp src/hosts/web/desktop_host.cpp
                                    src/hosts/posix/local_time.cpp)
target_link_libraries(velmora_host_web PUBLIC velmora_platform velmora_web_keys)

# ProgramExit crosses the waits, so exceptions must unwind through ASYNCIFY's
# frames: emscripten's JavaScript-based exceptions do, wasm exceptions do not.
target_compile_options(velmora_platform PRIVATE -fexceptions)
target_compile_options(velmora_program PRIVATE -fexceptions)
target_compile_options(velmora_host_web PRIVATE -fexceptions)
target_compile_options(velmora_web_keys PRIVATE -fexceptions)

add_executable(velmora2 src/main_web.cpp)
target_compile_options(velmora2 PRIVATE -fexceptions)
target_link_libraries(velmora2 PRIVATE velmora_program velmora_host_web)
set_target_properties(velmora2 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMORA_WEB_SITE_DIR})
target_link_options(velmora2 PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=16384
  -sINVOKE_RUN=0
  -sFORCE_FILESYSTEM
  -sALLOW_MEMORY_GROWTH
  -sINITIAL_MEMORY=8MB
  -sTOTAL_STACK=1MB
  -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_velmora_run']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "--embed-file=${CMAKE_SOURCE_DIR}/demo@/demo")
set_property(TARGET velmora2 APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/demo/velmora2.cfg)

foreach(page_file index.html page.js)
  configure_file(src/hosts/web/page/${page_file} ${VELMORA_WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()
