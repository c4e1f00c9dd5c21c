#pragma once

#include <filesystem>
#include <string>

#include "runtime/host.h"

namespace velmora {

// A recording of the session, started and stopped by the window's key
// (HostCommand::kRecordSession): written when it stops, or when the window
// closes while it runs, as a replay script (SessionScript) into the
// screenshots' folder.
class SessionRecording {
 public:
  bool Active() const { return active_; }

  // Marks the start in the journal; `now` names the file.
  void Start(const LocalTime& now);

  // Writes velmora2-session-YYYY-MM-DD-HH-MM-SS.txt (with "-2", "-3", ...
  // where one of that name stands) in the screenshot subfolder of
  // `pictures`, readable by the user alone. Returns the window title that
  // tells how it went; a failure is also told on standard error.
  std::string Stop(const std::filesystem::path& pictures);

 private:
  bool active_ = false;
  LocalTime started_;
};

// The name of a session file started at `time`, for the `attempt`th try.
std::string SessionFileName(const LocalTime& time, int attempt);

}  // namespace velmora
