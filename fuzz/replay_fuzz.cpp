// velmora2-replay's whole main on a script from the input: the script parser,
// shot names, the session and the PNG files. It ends only with a documented
// code: the program's (0, 2 without a display, 255), 64 for a bad script, 65
// for a script that ran out; never 70, its internal error.
//
// Input: a first byte of options (no display, log on, password), the script;
// scripts waiting more than a virtual minute in all are skipped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/config.h"
#include "fuzz_support.h"
#include "hosts/scripted/scripted_host.h"
#include "text/text.h"

int ReplayMain(int argc, char** argv);

namespace {

// The program redraws its clock every virtual second: a script waiting a
// virtual day is a day of redraws, no finding, and long waits are the soak's.
constexpr std::int64_t kMostVirtualMs = std::int64_t{60} * 1000;

// The script's waits added up; 0 for a script the tool refuses.
std::int64_t VirtualTimeMs(std::string_view text) {
  std::int64_t total = 0;
  try {
    for (const velmora::ScriptStep& step : velmora::ParseScript(text)) total += step.wait_ms;
  } catch (const std::invalid_argument&) {
    return 0;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  namespace fs = std::filesystem;
  static const fs::path session = [] {
    fs::path dir = fuzz::RunDir() / "session";
    fs::create_directories(dir / "ZAZNAMY");
    for (const char* name : {"CENIK.TXT", "a long record name.txt", "zapis.dat"}) {
      fuzz::WriteBytes(dir / "ZAZNAMY" / name, "x");
    }
    return dir;
  }();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (VirtualTimeMs(text) > kMostVirtualMs) return 0;
  const bool no_display = (data[0] & 1) != 0;
  fuzz::WriteBytes(session / kConfigFileName,
                   ConfigFileBytes(Text((data[0] & 4) != 0 ? "Heslo1" : ""), (data[0] & 2) != 0));
  const fs::path script = fuzz::RunDir() / "script";
  fuzz::WriteBytes(script, text);
  const fs::path out = fuzz::RunDir() / "out";
  std::error_code ignored;
  fs::remove_all(out, ignored);

  std::vector<std::string> words = {"velmora2-replay", "--dir",    session.string(), "--out",
                                    out.string(),      "--script", script.string()};
  if (no_display) words.emplace_back("--no-display");
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const fs::path before = fs::current_path();
  const int code = ReplayMain(static_cast<int>(words.size()), argv.data());
  fs::current_path(before);
  const bool documented =
      code == 0 || code == 255 || code == 64 || code == 65 || (no_display && code == 2);
  fuzz::Require(documented, "velmora2-replay ends with a documented code");
  return 0;
}
