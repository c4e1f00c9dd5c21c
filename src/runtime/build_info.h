#pragma once

#include "text/text.h"

namespace velmora {

// The build's own texts in the About box, lines 4 and 5.
struct BuildInfo {
  Text compiler;  // "C++ (GCC 12.2.0)"
  Text library;   // the graphics library and its version, "s knihovnou ..."
};

// What the attached host reports.
BuildInfo HostBuildInfo();

}  // namespace velmora
