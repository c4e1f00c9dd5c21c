#pragma once

namespace velmora {

// SDL's video subsystem, started ahead of the window: the host begins it in
// the console phase's first pause, so that the window's first frame waits
// only for the window. Connecting to the display server and libX11's input
// method (which reads the locale's whole compose table, some 15 ms under a
// UTF-8 locale) happen there, unseen; when graphics mode opens, everything
// is told at the same point and in the same words as if the start came then.
class VideoStart {
 public:
  VideoStart() = default;
  ~VideoStart();
  VideoStart(const VideoStart&) = delete;
  VideoStart& operator=(const VideoStart&) = delete;

  // Starts the subsystem unless it is up or has failed.
  void Begin();
  // Begin, once for the process and only before graphics mode (the pauses
  // after it lead to the end), with what the libraries print on standard
  // error held back until Ready.
  void BeginAhead();
  // Begins if need be; null once the subsystem is up, else why it is not.
  // A failure is told once: the next call tries again.
  const char* Ready();
  // Stops the subsystem; the next Begin starts it again.
  void End();

 private:
  enum class State : unsigned char { kIdle, kUp, kFailed };
  State state_ = State::kIdle;
  bool tried_ahead_ = false;
  int held_ = -1;  // what BeginAhead held back: a memory file, or -1
  char failure_[256] = {};
};

}  // namespace velmora
