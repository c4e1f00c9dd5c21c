/*
 * Tells whether Windows marks a path as hidden or system; a path whose attributes cannot be read
 * counts as not hidden.
 */
#include "os/hidden_attribute.h"

#include <windows.h>

namespace velmora {

bool HasHiddenAttribute(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

bool SystemHasHiddenAttribute() {
  return true;
}

}  // namespace velmora
