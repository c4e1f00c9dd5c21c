#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gfx/glyph_log.h"
#include "hosts/sdl/fullscreen_switch.h"
#include "hosts/shared/window_actions.h"

namespace velmora {

// The keys the window keeps for itself (HostCommandOf): Alt+Enter switches
// desktop fullscreen on and off (FullscreenSwitch), Print Screen (with Ctrl
// too, where the desktop keeps Print Screen alone) saves the frame shown as a
// PNG into the pictures folder and names the file in the title for two
// seconds, Ctrl+Shift+C and Ctrl+Insert put the screen's text on SDL's
// clipboard, and Ctrl+Alt+R starts and stops recording the session (the
// title says so meanwhile).
class WindowCommands {
 public:
  // A new window; on the whole display from the start when it does not fit
  // beside it (CreateFittedWindow).
  void Open(SDL_Window* window, bool fits, std::int64_t now_ms);

  // Sees the X event behind the SDL event that follows (SDL_SYSWMEVENT):
  // SDL takes presses of a key closer than 2 ms for the key held down, so
  // which presses are fresh is told by the server's own presses and
  // releases (repeats come without releases: SDL asks for detectable
  // autorepeat).
  void See(const SDL_SysWMmsg& message);

  // Carries out the command of a key press; false when the key is the
  // program's. `shown` is the frame the window shows (palette indices).
  bool Take(const SDL_KeyboardEvent& key, SDL_Window* window, std::span<const std::uint8_t> shown,
            std::span<const DrawnGlyph> glyphs, std::uint8_t background, std::int64_t now_ms);

  // Writes a recording still running; the window is closing.
  void EndRecording();

  // Carries fullscreen switches on, and puts the title back once its notice
  // has been shown long enough.
  void Tick(SDL_Window* window, std::int64_t now_ms);
  // When Tick next has work, so that a wait ends then; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const;
  // A fullscreen switch is under way: the window's size is not settled.
  bool Switching() const { return fullscreen_.Busy(); }

 private:
  void SaveScreenshot(SDL_Window* window, std::span<const std::uint8_t> shown,
                      std::uint8_t background, std::int64_t now_ms);
  void ShowNotice(SDL_Window* window, const std::string& notice, std::int64_t now_ms);

  WindowActions actions_;
  FullscreenSwitch fullscreen_;
  // Keys down by the server's events, by X key code; whether the X press
  // last seen was fresh (nullopt: none seen, SDL's repeat flag tells).
  std::bitset<256> down_;
  std::optional<bool> fresh_press_;
  std::int64_t notice_until_ms_ = 0;
  bool notice_shown_ = false;
};

}  // namespace velmora
