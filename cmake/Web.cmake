# The program as a web page: build/web/ gets the page (index.html and its
# scripts), velmora2.js and velmora2.wasm with the demo directory built into
# the module, the manifest and its icons, and the service worker that keeps
# them all for a start without the server.
set(VELMORA_WEB_SITE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's files go")

# ProgramExit crosses the waits, so exceptions must unwind through ASYNCIFY's
# frames: emscripten's JavaScript-based exceptions do, wasm exceptions do not.
foreach(layer velmora_text velmora_gfx velmora_os velmora_runtime velmora_program velmora_screen
              velmora_access velmora_menus velmora_app velmora_outline velmora_host_shared
              velmora_keymaps velmora_host_web)
  target_compile_options(${layer} PRIVATE -fexceptions)
endforeach()

add_executable(velmora2 src/main_web.cpp)
velmora_refuse_climbing_includes(main_includes ${PROJECT_SOURCE_DIR}/src/main_web.cpp)
target_compile_options(velmora2 PRIVATE -fexceptions)
target_link_libraries(velmora2 PRIVATE velmora_app velmora_outline velmora_host_web)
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
  "-sEXPORTED_FUNCTIONS=['_velmora_run','_velmora_screen_text','_velmora_screen_outline']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','UTF8ToString']"
  "--embed-file=${CMAKE_SOURCE_DIR}/demo@/demo")
set_property(TARGET velmora2 APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/demo/velmora2.cfg)

set(page_files index.html page.js folders.js keybar.js reader.js manifest.webmanifest)
foreach(page_file IN LISTS page_files)
  configure_file(src/hosts/web/page/${page_file} ${VELMORA_WEB_SITE_DIR}/${page_file} COPYONLY)
endforeach()

# The manifest's icons, drawn under node by a build of the icon's table.
find_program(VELMORA_NODE NAMES nodejs node REQUIRED)
add_executable(velmora2-page-icons src/hosts/web/page_icons.cpp)
target_link_libraries(velmora2-page-icons PRIVATE velmora_host_shared)
# One file: this emscripten would fetch() a separate module, which node refuses for a path.
target_link_options(velmora2-page-icons PRIVATE -sENVIRONMENT=node -sSINGLE_FILE)
set(page_icons ${VELMORA_WEB_SITE_DIR}/icon-192.png ${VELMORA_WEB_SITE_DIR}/icon-512.png)
add_custom_command(OUTPUT ${page_icons}
                   COMMAND ${VELMORA_NODE} $<TARGET_FILE:velmora2-page-icons> ${VELMORA_WEB_SITE_DIR}
                   DEPENDS velmora2-page-icons
                   COMMENT "Drawing the page's icons")

# The worker's version is a digest of every other file, so it is written last.
list(TRANSFORM page_files PREPEND ${VELMORA_WEB_SITE_DIR}/ OUTPUT_VARIABLE page_outputs)
add_custom_command(OUTPUT ${VELMORA_WEB_SITE_DIR}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DSITE=${VELMORA_WEB_SITE_DIR}
                           -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/hosts/web/page/sw.js.in
                           -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
                   DEPENDS velmora2 ${page_outputs} ${page_icons} src/hosts/web/page/sw.js.in
                           cmake/WebWorker.cmake
                   COMMENT "Writing the page's service worker")
add_custom_target(web_page ALL DEPENDS ${VELMORA_WEB_SITE_DIR}/sw.js)
