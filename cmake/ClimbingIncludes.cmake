# cmake -DFILES=FILE;... -DSTAMP=FILE -P ClimbingIncludes.cmake
#
# Fails when one of FILES includes a path with a ".."
# component. A quoted include is looked up beside the including file first,
# so "../hosts/x11/x11_host.h" would reach a library the target does not link
# past the include roots that otherwise keep it out.
set(found "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.[/\\\\]")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder (include by the library's folder name):${found}")
endif()
file(TOUCH "${STAMP}")
