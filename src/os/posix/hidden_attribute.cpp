/*
 * Answers no to both questions without looking at the path.
 */
#include "os/hidden_attribute.h"

namespace velmora {

bool HasHiddenAttribute(const std::filesystem::path&) {
  return false;
}

bool SystemHasHiddenAttribute() {
  return false;
}

}  // namespace velmora
