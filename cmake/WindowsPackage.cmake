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
