#pragma once

#include "text/text.h"

namespace velmora {

// Adds a numbered line at the bottom of the nine-row log strip, scrolling
// the older ones up; does nothing at all while the log is not shown.
void LogMessage(const Text& message);

}  // namespace velmora
