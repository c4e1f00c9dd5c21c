# The program as a web page: build/web/ gets index.html, page.js, velmora2.js
# and velmora2.wasm, the demo directory built into the module.
set(VELMORA_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's files go")

# ProgramExit crosses the waits, so exceptions must unwind through ASYNCIFY's
# frames: emscripten's JavaScript-based exceptions do, wasm exceptions do not.
foreach(layer velmora_text velmora_gfx velmora_os velmora_runtime velmora_program velmora_screen
              velmora_access velmora_menus velmora_app velmora_host_shared velmora_keymaps
              velmora_host_web)
  target_compile_options(${layer} PRIVATE -fexceptions)
endforeach()

add_executable(velmora2 src/main_web.cpp)
target_compile_options(velmora2 PRIVATE -fexceptions)
target_link_libraries(velmora2 PRIVATE velmora_app velmora_host_web)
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
