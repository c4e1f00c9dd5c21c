# The Windows downloads: velmora2-windows.zip, unpacked by hand, and the
# per-user installer velmora2-windows.msi (Debian's wixl), which starts the
# program through velmora2-launch.exe in the user's data folder.

# Windows' own tools read CR LF; the licence keeps its one source.
set(windows_texts ${CMAKE_BINARY_DIR}/windows-texts)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${windows_texts}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
# A substituted value keeps its own line ends: the licence is made CR LF
# first, and the template's own lines get theirs from NEWLINE_STYLE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE VELMORA_LICENSE_TEXT)
string(REGEX REPLACE "\n$" "" VELMORA_LICENSE_TEXT "${VELMORA_LICENSE_TEXT}")
string(REPLACE "\n" "\r\n" VELMORA_LICENSE_TEXT "${VELMORA_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/LICENSE.txt.in ${windows_texts}/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)

set(zip_top "Velmora II")
set(zip_dir ${CMAKE_BINARY_DIR}/package/${zip_top})
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velmora2> $<TARGET_FILE:velmora2-config>
          $<TARGET_FILE:velmora2-replay> ${windows_texts}/README.txt ${windows_texts}/LICENSE.txt
          ${CMAKE_SOURCE_DIR}/demo/velmora2.cfg ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/demo/ZAZNAMY ${zip_dir}/ZAZNAMY
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/velmora2-windows.zip --format=zip ${zip_top}
  DEPENDS velmora2 velmora2-config velmora2-replay ${windows_texts}/README.txt
          ${windows_texts}/LICENSE.txt
  COMMENT "velmora2-windows.zip"
  VERBATIM)

# The installer's source: the demo's records listed as they are. wixl takes
# only paths relative to the source's folder, the build tree's top.
set(bin .)
set(texts windows-texts)
file(RELATIVE_PATH demo ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/demo)
file(GLOB demo_record_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/ZAZNAMY/*)
set(demo_records "")
foreach(record ${demo_record_files})
  get_filename_component(record_name ${record} NAME)
  file(RELATIVE_PATH record ${CMAKE_BINARY_DIR} ${record})
  string(MAKE_C_IDENTIFIER "record_${record_name}" record_id)
  string(APPEND demo_records
         "                  <File Id=\"${record_id}\" Name=\"${record_name}\" Source=\"${record}\"/>\n")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/velmora2.wxs.in ${CMAKE_BINARY_DIR}/velmora2.wxs
               @ONLY)
find_program(WIXL wixl REQUIRED)
set(msi ${CMAKE_BINARY_DIR}/velmora2-windows.msi)
add_custom_command(OUTPUT ${msi}
  COMMAND ${WIXL} -a x64 -o ${msi} velmora2.wxs
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_BINARY_DIR}/velmora2.wxs velmora2 velmora2-launch velmora2-config
          velmora2-replay ${windows_texts}/README.txt ${windows_texts}/LICENSE.txt
          ${CMAKE_SOURCE_DIR}/demo/velmora2.cfg ${CMAKE_SOURCE_DIR}/demo/ZAZNAMY
  COMMENT "velmora2-windows.msi"
  VERBATIM)
add_custom_target(windows_installer DEPENDS ${msi})
add_dependencies(windows_package windows_installer)
