#pragma once

namespace velmora {

// The main menu in graphics mode; returns once the end has been confirmed.
void RunMainMenu();

}  // namespace velmora
