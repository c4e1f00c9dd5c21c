#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "hosts/sdl/x_window.h"

namespace velmora {

// Alt+Enter's fullscreen: one switch a press, in the order pressed however
// fast, each started once the one before it has come about (or after
// kSwitchWaitMs without). On X11 past SDL, which would take the size it asks
// for as the window's: where the window manager keeps a fullscreen state
// (EWMH) it is asked for it; elsewhere (no window manager, or one like twm)
// the window is moved and resized over its display and back to its inside's
// exact previous place and size. SDL then learns the window's size only from
// the server, so the picture follows the size the window has.
class FullscreenSwitch {
 public:
  // One more switch, after those asked for before it.
  void Ask(SDL_Window* window, std::int64_t now_ms);
  // Carries the switches on as the window's state comes about; called after
  // every batch of events.
  void Tick(SDL_Window* window, std::int64_t now_ms);
  // Switches asked for that have not come about yet: the window's size is
  // on its way.
  bool Busy() const { return pending_ > 0; }
  // When Tick must look again even without an event; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const;
  // A new window: windowed, nothing asked for.
  void Reset();

 private:
  void Start(SDL_Window* window, std::int64_t now_ms);
  // True once the window shows what the switch under way asked for.
  bool CameAbout(SDL_Window* window);

  int pending_ = 0;
  bool under_way_ = false;
  bool fullscreen_ = false;
  // Switched by the window manager's fullscreen state, else by moving and
  // resizing the window; chosen on the way there, kept for the way back.
  bool by_window_manager_ = false;
  // Off X11: SDL's own switch, whose state SDL knows.
  bool by_sdl_ = false;
  Box windowed_;  // the inside before fullscreen, on the desktop
  Box wanted_;    // the inside the switch under way waits for
  InsidePlacement placement_;
  std::int64_t give_up_ms_ = 0;
};

}  // namespace velmora
