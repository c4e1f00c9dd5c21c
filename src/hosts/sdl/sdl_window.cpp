/*
 * Runs the window's commands as single SDL calls, holding no fullscreen state itself.
 */
#include "hosts/sdl/sdl_window.h"

namespace velmora {

void SdlCommandWindow::SetTitle(const std::string& utf8) {
  SDL_SetWindowTitle(window_, utf8.c_str());
}

bool SdlCommandWindow::SetClipboard(const std::string& utf8) {
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

void SdlCommandWindow::AskFullscreen(std::int64_t) {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so desktop fullscreen is seen too.
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace velmora
