# Writes the page's service worker, SITE/sw.js, from TEMPLATE: the worker
# keeps every other file of SITE, under a version that is a digest of their
# names and contents, so a build that changes any of them is a new cache.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P cmake/WebWorker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(digests "")
set(quoted "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  # The page is kept by its folder's address, which is how it is opened.
  if(name STREQUAL "index.html")
    list(APPEND quoted "'./'")
  else()
    list(APPEND quoted "'${name}'")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
list(JOIN quoted ", " FILE_LIST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
