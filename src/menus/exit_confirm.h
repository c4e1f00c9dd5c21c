#pragma once

#include "program/globals.h"

namespace velmora {

// Asks "Opravdu ukoncit?" over the repainted screen until A or N; true for A.
bool ConfirmExit(MenuState& state);

}  // namespace velmora
