#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gfx/glyph_log.h"
#include "hosts/shared/session_recording.h"

namespace velmora {

// The keys the window keeps for itself (HostCommandOf): Alt+Enter switches
// desktop fullscreen on and off, Print Screen saves the frame shown as a PNG
// into the pictures folder and names the file in the title for two seconds,
// Ctrl+Shift+C and Ctrl+Insert put the screen's text on SDL's clipboard, and
// Ctrl+Alt+R starts and stops recording the session (the title says so
// meanwhile).
class WindowCommands {
 public:
  // Carries out the command of a key press; false when the key is the
  // program's. `shown` is the frame the window shows (palette indices).
  bool Take(const SDL_KeyboardEvent& key, SDL_Window* window, std::span<const std::uint8_t> shown,
            std::span<const DrawnGlyph> glyphs, std::uint8_t background, std::int64_t now_ms);

  // Writes a recording still running; the window is closing.
  void EndRecording();

  // Puts the title back once its notice has been shown long enough.
  void Tick(SDL_Window* window, std::int64_t now_ms);
  // When Tick next has work, so that a wait ends then; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const {
    return notice_shown_ ? std::optional<std::int64_t>(notice_until_ms_) : std::nullopt;
  }

 private:
  void SaveScreenshot(SDL_Window* window, std::span<const std::uint8_t> shown,
                      std::uint8_t background, std::int64_t now_ms);
  void ShowNotice(SDL_Window* window, const std::string& notice, std::int64_t now_ms);
  const char* Title() const;

  SessionRecording recording_;
  std::int64_t notice_until_ms_ = 0;
  bool notice_shown_ = false;
};

}  // namespace velmora
