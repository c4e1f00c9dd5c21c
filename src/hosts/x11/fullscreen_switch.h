#pragma once

#include <cstdint>
#include <optional>

#include "hosts/x11/x_window.h"

namespace velmora {

// Alt+Enter's fullscreen: one switch a press, in the order pressed however
// fast, each started once the one before it has come about (or after
// kSwitchWaitMs without). Where the window manager keeps a fullscreen state
// (EWMH) it is asked for it; elsewhere (no window manager, or one like twm)
// the window is moved and resized over its screen and back to its inside's
// exact previous place and size. The picture follows the size the window
// has.
class FullscreenSwitch {
 public:
  // One more switch, after those asked for before it.
  void Ask(const XWindowRef& x, std::int64_t now_ms);
  // Carries the switches on as the window's state comes about; called after
  // every batch of events.
  void Tick(const XWindowRef& x, std::int64_t now_ms);
  // Switches asked for that have not come about yet: the window's size is
  // on its way.
  bool Busy() const { return pending_ > 0; }
  // When Tick must look again even without an event; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const;
  // A new window: windowed, nothing asked for.
  void Reset();

 private:
  void Start(const XWindowRef& x, std::int64_t now_ms);
  // True once the window shows what the switch under way asked for.
  bool CameAbout(const XWindowRef& x);

  int pending_ = 0;
  bool under_way_ = false;
  bool fullscreen_ = false;
  // Switched by the window manager's fullscreen state, else by moving and
  // resizing the window; chosen on the way there, kept for the way back.
  bool by_window_manager_ = false;
  Box windowed_;  // the inside before fullscreen, on the desktop
  Box wanted_;    // the inside the switch under way waits for
  InsidePlacement placement_;
  std::int64_t give_up_ms_ = 0;
};

}  // namespace velmora
