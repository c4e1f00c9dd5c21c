/*
 * Runs the program on a scripted host from a temporary current directory: files are written there
 * first, Run or OpenGraphics queues the script before the code under test starts, and the
 * destructor resets globals and platform state before going back to the earlier directory.
 */
#include "support/session.h"

#include "app/config.h"
#include "app/driver.h"
#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"

namespace velmora {

Session::Session(LocalTime start) : previous_dir_(std::filesystem::current_path()), host_(start) {
  std::filesystem::current_path(dir_.Path());
}

Session::~Session() {
  ResetGlobals();
  ResetPlatform();
  // Members are destroyed after this body, so the process has left dir_ before TempDir deletes it.
  std::filesystem::current_path(previous_dir_);
}

void Session::WriteConfig(std::string_view password, bool log_on) const {
  WriteRawConfig(ConfigFileBytes(Text(password), log_on));
}

void Session::WriteRawConfig(std::string_view bytes) const {
  WriteFileBytes(Dir() / kConfigFileName, std::string(bytes));
}

void Session::AddRecord(const std::string& name) const {
  WriteFileBytes(Dir() / "ZAZNAMY" / name, "zaznam\r\n");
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
