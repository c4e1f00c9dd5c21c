# cmake -DOUTPUT=FILE.cpp -DCATALOGUES="cs=/path/cs.mo;..." -P EmbedCatalogues.cmake
# Writes the compiled catalogues as byte arrays into one C++ source, for the
# tools on systems without gettext.
set(body "")
set(entries "")
set(index 0)
foreach(catalogue ${CATALOGUES})
  string(REPLACE "=" ";" parts "${catalogue}")
  list(GET parts 0 language)
  list(GET parts 1 file)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kCatalogue${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${language}\", kCatalogue${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by cmake/EmbedCatalogues.cmake from po/*.po.
#include \"translation/embedded_catalogues.h\"

namespace velmora {
namespace {
${body}}  // namespace

std::span<const EmbeddedCatalogue> EmbeddedCatalogues() {
  static const EmbeddedCatalogue catalogues[] = {
${entries}  };
  return catalogues;
}

}  // namespace velmora
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
