#include "hosts/sdl/sdl_window.h"

namespace velmora {
namespace {

// By the key's place, or by its symbol where the display has the key at a
// place of its own (a virtual keyboard, a remapped key).
PcKey PcKeyOfCommand(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_RETURN2 ||
      key.sym == SDLK_RETURN) {
    return {kEnterCode, false};
  }
  if (key.scancode == SDL_SCANCODE_KP_ENTER || key.sym == SDLK_KP_ENTER) return {kEnterCode, true};
  if (key.scancode == SDL_SCANCODE_PRINTSCREEN || key.sym == SDLK_PRINTSCREEN) {
    return kPrintScreenKey;
  }
  if (key.scancode == SDL_SCANCODE_INSERT || key.sym == SDLK_INSERT) return {kInsertCode, true};
  if (key.scancode == SDL_SCANCODE_KP_0) return {kInsertCode, false};
  // The letters by what the layout types there, else by their place.
  if (key.sym == SDLK_c || (key.scancode == SDL_SCANCODE_C && key.sym > 0x7F)) {
    return {kLetterCCode, false};
  }
  if (key.sym == SDLK_r || (key.scancode == SDL_SCANCODE_R && key.sym > 0x7F)) {
    return {kLetterRCode, false};
  }
  return {};
}

}  // namespace

void SdlCommandWindow::SetTitle(const std::string& utf8) {
  SDL_SetWindowTitle(window_, utf8.c_str());
}

bool SdlCommandWindow::SetClipboard(const std::string& utf8) {
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

void SdlCommandWindow::AskFullscreen(std::int64_t) {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

HostCommand SdlHostCommand(const SDL_Keysym& key) {
  const KeyModifiers modifiers{(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0,
                               (key.mod & KMOD_ALT) != 0, (key.mod & KMOD_NUM) != 0};
  return HostCommandOf(PcKeyOfCommand(key), modifiers);
}

}  // namespace velmora
