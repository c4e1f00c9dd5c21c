#pragma once

#include <span>

#include "hosts/posix_desktop/ahead_start.h"

namespace velmora {

// SDL's video subsystem, started ahead of the window (AheadStart): the
// display server's connection and libX11's input method come with it.
class VideoStart final : public AheadStart {
 public:
  VideoStart() = default;
  ~VideoStart() = default;
  VideoStart(const VideoStart&) = delete;
  VideoStart& operator=(const VideoStart&) = delete;

 private:
  bool Start(std::span<char> failure) override;
  // Stops the subsystem; the host's SDL_Quit ends what is still up at the
  // end.
  void Stop() override;
};

}  // namespace velmora
