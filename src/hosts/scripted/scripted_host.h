#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/framebuffer.h"
#include "runtime/host.h"

namespace velmora {

// The host without a display, for tests and tools.
// - Keys: taken from a script, in order, as soon as they are due.
// - Presentation: every presented frame is kept; named shots are copies of the
//   frame once the program, with nothing queued, waits for a key a second
//   time in a row (it has gone once round its waiting loop).
// - Break: the script step "Break" reports one.
// - Time: a virtual clock from a given local time that advances only while the
//   program waits, so runs repeat exactly; a wait ends when the desktop host's
//   would (its end, a key, the wall clock being set). The step "clock:+MS" or
//   "clock:-MS" sets the wall clock forward or back, as a user or a time
//   service does; the monotonic clock goes on.
// - Console: kept as a UTF-8 transcript.

struct ScriptStep {
  enum class Kind : std::uint8_t { kKey, kBreak, kWait, kShot, kText, kSetClock, kSecret };
  Kind kind = Kind::kKey;
  KeyStroke key;
  int wait_ms = 0;   // of a wait, or the wall clock's move (signed)
  std::string name;  // of a shot or a text
};

// Script words, separated by blanks or line ends: a key name of KeyByName,
// "type:TEXT" (its characters one by one), "wait:MS", "shot:NAME",
// "text:NAME" (the screen's text, taken when a shot would be), "Break",
// "clock:+MS" or "clock:-MS", "stroke:CC:SS" (a stroke by its character and
// scan code, two hex digits each), "secret" (a key typed into the password
// field, to be given before the run: FillSecrets);
// "#" starts a comment up to the line end. Throws std::invalid_argument with
// a message naming the bad word.
std::vector<ScriptStep> ParseScript(std::string_view script);

// Puts the characters of `typed`, in order, in place of the script's
// "secret" steps. False (and nothing changes) unless there is one character
// for each, every one a key KeyByName knows.
bool FillSecrets(std::vector<ScriptStep>& steps, std::string_view typed);
int SecretCount(const std::vector<ScriptStep>& steps);

// Thrown when the program waits for a key after the script's last step.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted()
      : std::runtime_error("the key script ended while the program waits for a key") {}
};

// Thrown when the program's waits go nowhere: many in a row that neither move
// the virtual clock nor take a step, or the clock running on for an hour past
// the script's last step. A wrong wait then fails a run at once instead of
// spinning for ever.
class ScriptStalled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CapturedFrame {
  std::string name;
  Framebuffer frame;
  bool text = false;  // taken by "text:NAME", else by "shot:NAME"
};

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(LocalTime start = {}, std::vector<ScriptStep> steps = {});

  // Appends steps to the script (tests build sessions step by step).
  void Add(const std::vector<ScriptStep>& steps);
  void SetDisplayAvailable(bool available) { display_available_ = available; }

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame, const Box& changed) override;
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) override;
  std::int64_t SteadyMs() override { return now_ms_; }
  LocalTime Now() override;
  void ConsoleWrite(std::string_view utf8) override { transcript_ += utf8; }
  void ConsoleClear() override { ++console_clears_; }
  BuildInfo Build() override { return build_; }
  void ReportProblem(std::string_view line) override { problems_.emplace_back(line); }

  // Texts that stand in for the build's own, the same on every toolchain.
  static BuildInfo FixedBuildInfo() { return {"C++ (prekladac)", "s knihovnou (zkusebni)"}; }
  void SetBuildInfo(BuildInfo build) { build_ = std::move(build); }

  bool DisplayOpen() const { return display_open_; }
  int PresentCount() const { return present_count_; }
  const Framebuffer& LastFrame() const { return last_frame_; }
  const Box& LastChanged() const { return last_changed_; }
  const std::vector<CapturedFrame>& Shots() const { return shots_; }
  const std::string& Transcript() const { return transcript_; }
  int ConsoleClears() const { return console_clears_; }
  // The lines the program reported beside the console, in order.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Key and break steps of the script not yet handed to the program.
  int KeysLeft() const;

 private:
  // Throws ScriptStalled when the waits have gone nowhere too long.
  void CheckProgress(bool progressed);

  LocalTime start_;
  std::vector<ScriptStep> steps_;
  std::size_t cursor_ = 0;
  std::int64_t now_ms_ = 0;
  std::int64_t due_ms_ = 0;
  std::int64_t wall_offset_ms_ = 0;  // how far the wall clock was set
  int idle_key_waits_ = 0;           // key waits in a row that found nothing
  int stalled_waits_ = 0;            // waits in a row that changed nothing
  bool display_available_ = true;
  bool display_open_ = false;
  int present_count_ = 0;
  int console_clears_ = 0;
  Framebuffer last_frame_;
  Box last_changed_;
  std::vector<CapturedFrame> shots_;
  std::string transcript_;
  std::vector<std::string> problems_;
  BuildInfo build_ = FixedBuildInfo();
};

}  // namespace velmora
