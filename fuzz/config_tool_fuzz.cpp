// The config tool's writer and check. Writer: a password the tool accepts is
// written with mode 0600, nothing else left beside it, and reads back, in the
// tool's check and in the program, as the same password and log setting; a
// refused one breaks a documented rule. Check: on any file, the report agrees
// with what the program reads.
//
// Input: a first byte (bit 0: check, else write; bit 1: log on), then the
// password or the file.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/config.h"
#include "config_file.h"
#include "fuzz_support.h"
#include "hosts/scripted/scripted_host.h"
#include "os/tool_io.h"
#include "program/globals.h"
#include "program/password.h"
#include "runtime/embedding.h"
#include "runtime/program_exit.h"
#include "runtime/text_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

void ReadConfiguration() {
  CheckConfigFile();
  ReadConfig();
  CloseTextFile(CfgFile);
}

// What the program makes of velmora2.cfg in the current directory.
void ReadAsProgram() {
  ScriptedHost host;
  const HostAttachment attachment(host);
  ResetGlobals();
  fuzz::Require(RunFromStart(ReadConfiguration) == 0, "the program reads the file");
}

bool BreaksARule(std::string_view password) {
  if (password.size() > kPasswordCapacity) return true;
  for (const char c : password) {
    const auto code = static_cast<std::uint8_t>(c);
    if (!IsAlphanumeric(code) || !StoresAsAlphanumeric(code)) return true;
  }
  return false;
}

void Write(std::string_view password, bool log_on) {
  const std::optional<std::string> refusal = PasswordRefusal(password);
  fuzz::Require(refusal.has_value() == BreaksARule(password), "refused exactly when a rule breaks");
  if (refusal) return;
  const fs::path path = fs::current_path() / kConfigFileName;
  fuzz::Require(!OutputRefusal(path.string()), "a regular file may be replaced");
  fuzz::Require(WriteConfigFile(path.string(), password, log_on).empty(),
                "an accepted password is written");
  struct stat status {};
  fuzz::Require(stat(path.c_str(), &status) == 0 && (status.st_mode & 07777) == 0600, "mode 0600");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::current_path())) ++entries;
  fuzz::Require(entries == 1, "nothing left beside the file");
  const std::string report = CheckReport(path.string());
  const std::string expected_password =
      password.empty() ? "password: none\n"
                       : "password: set (" + std::to_string(password.size()) +
                             (password.size() == 1 ? " character)\n" : " characters)\n");
  fuzz::Require(report == expected_password + (log_on ? "log: ON\n" : "log: OFF\n"),
                "the check reports what was written");
  ReadAsProgram();
  fuzz::Require(EntryPassword.View() == password, "the program reads the password back");
  fuzz::Require(CommandDisplay == log_on, "the program reads the log setting back");
}

void Check(std::string_view bytes) {
  const fs::path path = fs::current_path() / kConfigFileName;
  fuzz::WriteBytes(path, bytes);
  const std::string report = CheckReport(path.string());
  ReadAsProgram();
  if (report.starts_with("password: set (")) {
    fuzz::Require(report.starts_with("password: set (" + std::to_string(EntryPassword.Length())),
                  "the check counts the program's password");
  } else {
    fuzz::Require(EntryPassword.Empty(), "no password for the check, none for the program");
  }
  fuzz::Require((report.find("log: ON\n") != std::string::npos) == CommandDisplay,
                "the check's log setting is the program's");
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static const bool entered = [] {
    const fs::path dir = fuzz::RunDir() / "config";
    fs::create_directories(dir);
    fs::current_path(dir);
    return true;
  }();
  (void)entered;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) {
    Check(rest);
  } else {
    Write(rest.substr(0, kMaxInputLineBytes), (data[0] & 2) != 0);
  }
  return 0;
}
