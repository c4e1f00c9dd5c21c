#pragma once

#include <SDL.h>

#include "hosts/keymaps/sdl_keys.h"

namespace velmora {

// SDL's key press in the key map's plain numbers.
inline SdlKeyDown KeyDownOf(const SDL_Keysym& key) {
  return {static_cast<std::int32_t>(key.scancode), static_cast<std::int32_t>(key.sym), key.mod};
}

}  // namespace velmora
