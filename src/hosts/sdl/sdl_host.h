#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/keymaps/sdl_keys.h"
#include "hosts/posix_desktop/posix_desktop_host.h"
#include "hosts/posix_desktop/window_commands.h"
#include "hosts/sdl/sdl_waker.h"
#include "hosts/sdl/video_start.h"
#include "hosts/shared/shown_frame.h"

namespace velmora {

// The host for users where there is no X display (velmora2-sdl): one SDL
// window through whatever video driver SDL finds, plain SDL calls only.
// - Keys: characters from SDL's text input (the desktop's layout, AltGr and
//   dead keys apply) in code page 437 with the scan code of their key; the
//   other keys, and keys held with Ctrl or Alt, from the keyboard BIOS table
//   (SdlKeyTranslator). Held keys repeat as the desktop repeats them.
// - Presentation: the frame through kVgaPalette (index 0 in the background
//   colour), enlarged by the largest whole factor that fits, nearest
//   neighbour, centred on black (gfx/scaler.h), into SDL's window surface.
//   Only the changed box is converted and sent; the whole window after an
//   expose or a resize. The window starts at the largest factor that fits
//   the desktop's usable area with the borders SDL knows of, and has the
//   program's icon.
// - Window keys: Alt+Enter (SDL's desktop fullscreen), Print Screen (a PNG of
//   the frame), Ctrl+Shift+C and Ctrl+Insert (the screen's text to SDL's
//   clipboard) and Ctrl+Alt+R (record the session) never reach the program
//   (WindowCommands).
// - Break, time, console: PosixDesktopHost; SDL's own log is dropped, and
//   no display is one line on standard error.
// - Waiting: SDL waits by itself, woken by SdlWaker when a signal comes or
//   the wall clock is set.
// Made once by main for the whole process: it owns the signal handlers.
class SdlHost final : public PosixDesktopHost {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame, const Box& changed) override;
  BuildInfo Build() override;

 private:
  bool WindowShown() const override { return window_ != nullptr; }
  bool WaitOnWindow(std::int64_t left_ms, std::vector<InputEvent>& events) override;
  void UseConsolePause() override;
  void BreakLooked() override;

  // Converts what changed of the frame last presented into the window
  // surface and sends it; the whole window after an expose, a resize or a
  // new surface.
  void Draw(const Box& changed);
  void Handle(const SDL_Event& event, std::vector<InputEvent>& events);
  // Handles everything SDL has queued, after `event`.
  void HandleQueued(SDL_Event& event, std::vector<InputEvent>& events);

  std::optional<SdlWaker> waker_;  // while the window is open
  bool clock_set_ = false;         // told by the waker, not yet by WaitEvents
  VideoStart video_;
  SDL_Window* window_ = nullptr;
  SdlKeyTranslator keys_;
  WindowCommands commands_;
  // What the window shows, kept for redrawing after an expose or a resize.
  ShownFrame shown_;
  bool redraw_ = false;
  // The surface last drawn into: any other holds nothing of the frame yet.
  const SDL_Surface* drawn_surface_ = nullptr;
  int drawn_width_ = 0;
  int drawn_height_ = 0;
};

}  // namespace velmora
