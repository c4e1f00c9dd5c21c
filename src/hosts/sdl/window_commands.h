#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

// The keys the window keeps for itself (HostCommandOf): Alt+Enter switches
// desktop fullscreen on and off, Print Screen saves the frame shown as a PNG
// into the pictures folder and names the file in the title for two seconds.
class WindowCommands {
 public:
  // Carries out the command of a key press; false when the key is the
  // program's. `shown` is the frame the window shows (palette indices).
  bool Take(const SDL_KeyboardEvent& key, SDL_Window* window, std::span<const std::uint8_t> shown,
            std::uint8_t background, std::int64_t now_ms);

  // Puts the title back once its notice has been shown long enough.
  void Tick(SDL_Window* window, std::int64_t now_ms);
  // When Tick next has work, so that a wait ends then; nullopt: never.
  std::optional<std::int64_t> NextTickMs() const {
    return notice_shown_ ? std::optional<std::int64_t>(notice_until_ms_) : std::nullopt;
  }

 private:
  void SaveScreenshot(SDL_Window* window, std::span<const std::uint8_t> shown,
                      std::uint8_t background, std::int64_t now_ms);

  std::int64_t notice_until_ms_ = 0;
  bool notice_shown_ = false;
};

}  // namespace velmora
