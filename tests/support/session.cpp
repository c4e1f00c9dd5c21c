#include "support/session.h"

#include <fstream>
#include <random>

#include "app/config.h"
#include "app/driver.h"
#include "platform/graph.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "program/globals.h"

namespace velmora {

Session::Session(LocalTime start) : previous_dir_(std::filesystem::current_path()), host_(start) {
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() / ("velmora-session-" + std::to_string(random()));
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
}

Session::~Session() {
  ResetGlobals();
  ResetPlatform();
  std::filesystem::current_path(previous_dir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void Session::WriteConfig(std::string_view password, bool log_on) {
  WriteRawConfig(ConfigFileBytes(Text(password), log_on));
}

void Session::WriteRawConfig(std::string_view bytes) {
  std::ofstream(dir_ / kConfigFileName, std::ios::binary) << bytes;
}

void Session::AddRecord(const std::string& name) {
  std::filesystem::create_directories(dir_ / "ZAZNAMY");
  std::ofstream(dir_ / "ZAZNAMY" / name) << "zaznam\r\n";
}

int Session::Run(std::string_view script) {
  host_.Add(ParseScript(script));
  try {
    return RunProgram();
  } catch (const ScriptExhausted&) {
    return kScriptEnded;
  }
}

void Session::OpenGraphics(bool log_on, std::string_view script) {
  ResetGlobals();
  ResetPlatform();
  CommandDisplay = log_on;
  host_.Add(ParseScript(script));
  InitGraph(kVgaDriver, kVgaHighMode, " ");
}

}  // namespace velmora
