// velmora2.cfg as the program reads it at start, against a plain reading of
// the documented line rules: line 1 the stored password (letters and digits,
// else none), line 2 "TRUE" for the log; the file itself left as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/config.h"
#include "deployment.h"
#include "fuzz_support.h"
#include "hosts/scripted/scripted_host.h"
#include "program/globals.h"
#include "program/password.h"
#include "runtime/embedding.h"
#include "runtime/program_exit.h"
#include "runtime/text_file.h"

namespace velmora {
namespace {

// The rules written out once more, independently of the text file reader:
// characters before CR or 26, at most 255 kept, then CR and one LF skipped.
struct Reference {
  std::string line1;
  std::string line2;
};

Reference ReadReference(std::string_view bytes) {
  Reference reference;
  std::size_t at = 0;
  bool ended = false;
  const auto line = [&]() {
    std::string text;
    while (!ended && at < bytes.size()) {
      const char c = bytes[at++];
      if (c == 26) {
        ended = true;
        break;
      }
      if (c == 13) {
        if (at < bytes.size() && bytes[at] == 10) ++at;
        return text;
      }
      if (text.size() < 255) text.push_back(c);
    }
    return text;
  };
  reference.line1 = line();
  reference.line2 = line();
  return reference;
}

void ReadConfiguration() {
  CheckConfigFile();
  ReadConfig();
  CloseTextFile(CfgFile);
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const bool entered = [] {
    std::filesystem::current_path(fuzz::RunDir());
    return true;
  }();
  (void)entered;
  fuzz::WriteBytes(kConfigFileName, bytes);

  ScriptedHost host;
  const HostAttachment attachment(host);
  ResetGlobals();
  const int code = RunFromStart(ReadConfiguration);
  fuzz::Require(code == 0, "reading a configuration ends the program");

  const Reference reference = ReadReference(bytes);
  std::string expected_password;
  bool accepted = true;
  for (const char c : reference.line1) {
    accepted = accepted && IsAlphanumeric(static_cast<std::uint8_t>(c));
    expected_password.push_back(static_cast<char>(c - deployment::kScrambleOffset));
  }
  if (!accepted) expected_password.clear();
  fuzz::Require(EntryPassword.View() == expected_password, "password as line 1 stores it");
  fuzz::Require(CommandDisplay == (reference.line2 == "TRUE"), "log setting as line 2 says");
  const bool error_shown = host.Transcript().find("CHYBA !!!") != std::string::npos;
  fuzz::Require(error_shown == !accepted, "CHYBA exactly for a rejected line 1");
  fuzz::Require(fuzz::ReadBytes(kConfigFileName) == bytes, "the file unchanged");
  return 0;
}
