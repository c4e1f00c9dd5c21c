#pragma once

#include "platform/text.h"

namespace velmora {

// The version of the window library linked into the program, "2.26.5".
Text LinkedSdlVersion();

}  // namespace velmora
