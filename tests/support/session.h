#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "hosts/scripted/scripted_host.h"
#include "runtime/embedding.h"
#include "runtime/host.h"
#include "support/temp_dir.h"

namespace velmora {

// Tuesday 5 March 2002, 09:05:07.
inline constexpr LocalTime kDefaultStart{2002, 3, 5, 2, 9, 5, 7, 0};

// A user's session on the scripted host: a fresh directory made current, a
// configuration, records, a start time and keys; then what the screen and
// the console show. Everything is put back when it ends.
class Session {
 public:
  explicit Session(LocalTime start = kDefaultStart);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // velmora2.cfg with the password stored as the program expects it ("" =
  // none) and line 2 "TRUE" when the log is on.
  void WriteConfig(std::string_view password, bool log_on) const;
  // velmora2.cfg with these exact bytes.
  void WriteRawConfig(std::string_view bytes) const;
  void AddRecord(const std::string& name) const;

  // Runs the whole program with the keys of `script` (the scripted host's
  // language); the exit code, or kScriptEnded when the script ran out first.
  int Run(std::string_view script);
  static constexpr int kScriptEnded = -1;

  // Prepares graphics and globals for calling single procedures: the surface
  // open, the log shown or not; keys from `script`.
  void OpenGraphics(bool log_on, std::string_view script = "");

  ScriptedHost& Host() { return host_; }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  std::filesystem::path previous_dir_;
  TempDir dir_;
  ScriptedHost host_;
  HostAttachment attachment_{host_};
};

}  // namespace velmora
