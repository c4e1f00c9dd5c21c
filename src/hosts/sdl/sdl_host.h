#pragma once

#include <SDL.h>
#include <signal.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/window_commands.h"
#include "platform/framebuffer.h"
#include "platform/host.h"

namespace velmora {

// The host for users: one SDL window on the desktop.
// - Keys: characters from SDL's text input (the desktop's layout, AltGr and
//   dead keys apply) in code page 437 with the scan code of their key; the
//   other keys, and keys held with Ctrl or Alt, from the keyboard BIOS table
//   (KeyTranslator). Held keys repeat as the desktop repeats them.
// - Presentation: the frame through kVgaPalette (index 0 in the background
//   colour), enlarged by the largest whole factor that fits, nearest
//   neighbour, centred on black, into the window's own surface: no GPU
//   renderer, which costs several times the time and memory here. The window
//   starts at the largest factor that fits the desktop's usable area with its
//   borders, and has the program's icon.
// - Window keys: Alt+Enter (fullscreen) and Print Screen (a PNG of the frame)
//   never reach the program (WindowCommands).
// - Break: Ctrl+Break, closing the window, SIGINT and SIGTERM all report a
//   break, with or without a window; a second signal before the first was
//   taken ends the process the default way, so a stuck program still stops.
// - Waiting: on X11 the host watches the X connection itself and asks SDL
//   only when it holds something, or every tenth of a second: each look
//   through SDL costs a dozen socket reads, too many a hundred times a second.
// - Time: CLOCK_MONOTONIC for pauses, the local wall clock with hundredths.
// - Console: standard output, flushed at every write; cleared only when it is
//   a terminal, whose echo of control characters is off meanwhile. SDL's own
//   log is dropped; no display is one line on standard error.
// Made once by main for the whole process: it owns the signal handlers.
class SdlHost final : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame) override;
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) override;
  std::int64_t SteadyMs() override;
  LocalTime Now() override;
  void ConsoleWrite(std::string_view utf8) override;
  void ConsoleClear() override;
  BuildInfo Build() override;

 private:
  // Converts the frame last presented into the window surface and shows it.
  void Draw();
  void Handle(const SDL_Event& event, std::vector<InputEvent>& events);
  // Handles everything SDL has queued, after `event` when `have_event`.
  void HandleQueued(SDL_Event& event, bool have_event, std::vector<InputEvent>& events);
  // The X connection under the window: true once it or SDL's queue holds
  // something, waiting at most `wait_ms`.
  bool XConnectionReady(int wait_ms) const;

  struct XConnection;

  struct sigaction previous_interrupt_ {};
  struct sigaction previous_terminate_ {};
  SDL_Window* window_ = nullptr;
  KeyTranslator keys_;
  WindowCommands commands_;
  // What the window shows, kept for redrawing after an expose or a resize.
  std::array<std::uint8_t, std::size_t{kScreenWidth} * kScreenHeight> shown_{};
  std::uint8_t shown_background_ = 0;
  bool redraw_ = false;
  // Null off X11: SDL then waits by itself.
  std::unique_ptr<XConnection> x_connection_;
  std::int64_t next_pump_ms_ = 0;
};

}  // namespace velmora
