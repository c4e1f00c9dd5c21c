#pragma once

#include <string>

#include "outline/screen_outline.h"

namespace velmora {

// The outline as the page's mirror reads it: one JSON object whose names are
// the fields' in lower camel case ("menuSelected", "passwordLength", ...).
std::string OutlineJson(const ScreenOutline& outline);

}  // namespace velmora
