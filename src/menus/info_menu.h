#pragma once

#include "program/globals.h"

namespace velmora {

// The pull-down of "Informace": Napoveda, O programu, Autor; runs until Esc,
// then shows the main menu again with "Informace" selected.
void RunInformationMenu(MenuState& state);

}  // namespace velmora
