#include <unistd.h>

#include <string>

#include "app/driver.h"
#include "gfx/screen_text.h"
#include "hosts/shared/host_factory.h"
#include "outline/outline_json.h"
#include "outline/screen_outline.h"
#include "runtime/embedding.h"

// The web page's entry in place of main(): the page starts the program in the
// directory of the files it runs on, and may start it again once it ended.
// Returns the exit code; 3 (path not found) when the directory is missing.
// NOLINTNEXTLINE(readability-identifier-naming): the page calls it by this C name.
extern "C" int velmora_run(const char* directory) {
  if (chdir(directory) != 0) return 3;
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  return velmora::RunProgram();
}

// What the page reads of the screen while the program waits, when the frame
// is the one on the canvas: the screen's text for the clipboard, and its
// outline as JSON for the screen reader's mirror, given the box around
// everything the page was handed since it last asked (x2 < x1: nothing).
// Valid until the next call.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* velmora_screen_text() {
  static std::string text;
  text = velmora::PlainText(velmora::ReadScreenText(velmora::Screen()));
  return text.c_str();
}

// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* velmora_screen_outline(int x1, int y1, int x2, int y2) {
  static velmora::OutlineReader reader;
  static std::string outline;
  outline = velmora::OutlineJson(reader.Read(velmora::Screen(), {x1, y1, x2, y2}));
  return outline.c_str();
}
