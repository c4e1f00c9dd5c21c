// Whole sessions on the scripted host from key bytes: every key the keyboard
// table names (plain, Shift, Ctrl, Alt), typed characters, waits of a virtual
// minute at most in all (each virtual second redraws the clock; the soak takes
// the long waits) and breaks, in both layouts with and without a password. A
// session ends with 0, 255 or the script's end, and every frame shown holds
// palette indices 0 to 15 only.
//
// Input: a first byte choosing the configuration, then one byte a step.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "app/config.h"
#include "app/driver.h"
#include "fuzz_support.h"
#include "gfx/framebuffer.h"
#include "hosts/scripted/scripted_host.h"
#include "runtime/bios_keys.h"
#include "runtime/embedding.h"

namespace velmora {
namespace {

constexpr int kMostVirtualMs = 60'000;

// Every stroke the keyboard table gives, each once.
const std::vector<KeyStroke>& AllStrokes() {
  static const std::vector<KeyStroke> strokes = [] {
    std::vector<KeyStroke> all;
    for (const BiosKey& key : kBiosKeys) {
      for (const KeyStroke& stroke : {key.plain, key.shift, key.ctrl, key.alt}) {
        if (stroke == KeyStroke{}) continue;
        bool known = false;
        for (const KeyStroke& seen : all) known = known || seen == stroke;
        if (!known) all.push_back(stroke);
      }
    }
    return all;
  }();
  return strokes;
}

// Kept out of the coverage count: it runs over every pixel of every frame,
// and its branches say nothing about the program.
__attribute__((no_sanitize("coverage"), noinline)) bool AllIndicesBelow16(
    std::span<const std::uint8_t> pixels) {
  std::uint8_t high_bits = 0;
  for (const std::uint8_t index : pixels) high_bits |= index;
  return (high_bits & 0xF0) == 0;
}

class CheckingHost final : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void Present(const Framebuffer& frame, const Box& changed) override {
    fuzz::Require(AllIndicesBelow16(frame.Pixels()), "indices 0-15");
    ScriptedHost::Present(frame, changed);
  }
};

// Bytes from 0xF0 are waits (the next byte sets how long) and breaks; the others index the strokes,
// then the printable characters.
std::vector<ScriptStep> StepsOf(const std::uint8_t* data, std::size_t size) {
  const std::vector<KeyStroke>& strokes = AllStrokes();
  std::vector<ScriptStep> steps;
  int waited_ms = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte == 0xFF) {
      steps.push_back({ScriptStep::Kind::kBreak, {}, 0, {}});
    } else if (byte >= 0xF0) {
      const int scale = i + 1 < size ? data[++i] : 1;
      const int wait_ms = byte == 0xF0 ? scale * 10 : scale * scale;
      if (waited_ms + wait_ms > kMostVirtualMs) continue;
      waited_ms += wait_ms;
      steps.push_back({ScriptStep::Kind::kWait, {}, wait_ms, {}});
    } else if (byte < strokes.size()) {
      steps.push_back({ScriptStep::Kind::kKey, strokes[byte], 0, {}});
    } else {
      const auto character = static_cast<std::uint8_t>(' ' + (byte - strokes.size()) % 95);
      steps.push_back({ScriptStep::Kind::kKey, {character, ScanOfAscii(character)}, 0, {}});
    }
  }
  return steps;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  namespace fs = std::filesystem;
  static const bool prepared = [] {
    fs::current_path(fuzz::RunDir());
    fs::create_directories("ZAZNAMY");
    for (int i = 0; i < 40; ++i) fuzz::WriteBytes("ZAZNAMY/zapis " + std::to_string(i), "x");
    return true;
  }();
  (void)prepared;
  if (size == 0) return 0;
  // Password "Heslo1" or none, log on or off.
  const bool log_on = (data[0] & 1) != 0;
  const Text password((data[0] & 2) != 0 ? "Heslo1" : "");
  fuzz::WriteBytes(kConfigFileName, ConfigFileBytes(password, log_on));

  CheckingHost host({2002, 3, 5, 2, 9, 5, 7, 0}, StepsOf(data + 1, size - 1));
  const HostAttachment attachment(host);
  int code = 0;
  try {
    code = RunProgram();
  } catch (const ScriptExhausted&) {
    return 0;
  }
  fuzz::Require(code == 0 || code == 255, "a session ends with 0 or 255");
  return 0;
}
