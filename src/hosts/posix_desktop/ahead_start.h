#pragma once

#include <span>

namespace velmora {

// A window system's start, made ahead of the window: the host begins it in
// the console phase's first pause, so that the window's first frame waits
// only for the window. Connecting to the display server and the input
// method (which reads the locale's whole compose table, some 15 ms under a
// UTF-8 locale) happen there, unseen; when graphics mode opens, everything
// is told at the same point and in the same words as if the start came then.
// Each window system gives the steps: Start and Stop, and what else a start
// ahead does (StartMore).
class AheadStart {
 public:
  AheadStart(const AheadStart&) = delete;
  AheadStart& operator=(const AheadStart&) = delete;

  // Starts unless started or failed.
  void Begin();
  // Begin and StartMore, once for the process and only before graphics mode
  // (the pauses after it lead to the end), with what the libraries print on
  // standard error held back until Ready.
  void BeginAhead();
  // Begins if need be; null once started, else why not. A failure is told
  // once: the next call tries again.
  const char* Ready();
  // Stops what was started (a lost connection too); the next Begin starts
  // again.
  void End();

 protected:
  AheadStart() = default;
  // Ends nothing, as Stop is the derived class's: its destructor calls End.
  ~AheadStart();

  bool Started() const { return state_ == State::kUp; }

 private:
  // Starts the window system; false with the reason written into `failure`
  // when it cannot.
  virtual bool Start(std::span<char> failure) = 0;
  // What else a start ahead does once started: the slow part that a window
  // made in the open need not wait for.
  virtual void StartMore() {}
  // Undoes a Start that succeeded.
  virtual void Stop() = 0;

  enum class State : unsigned char { kIdle, kUp, kFailed };

  State state_ = State::kIdle;
  bool tried_ahead_ = false;
  int held_ = -1;  // what BeginAhead held back: a memory file, or -1
  char failure_[256] = {};
};

}  // namespace velmora
