#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/framebuffer.h"
#include "runtime/host.h"
#include "runtime/session_journal.h"
#include "runtime/short_names.h"

namespace velmora {

// The embedding interface: how main, the tools and the tests start the
// runtime, attach a host and look inside it. The runtime's own files use it
// for the one state record; the program's layers never include it (the lint
// checks).

// The graphics kernel: the surface and what the host shows of it.
struct GraphKernel {
  Framebuffer screen;
  int result = 0;
  bool open = false;
  // What the host shows now, empty before the first presentation: loops that redraw the same pixels
  // on every pass (the selected title's underline) must not cost a presentation each time.
  std::vector<std::uint8_t> presented_pixels;
  std::uint8_t presented_background = 0;
};

// The key bytes typed and not yet read, and a Ctrl-Break not yet taken.
struct KeyboardState {
  std::deque<std::uint8_t> queue;
  bool break_pending = false;
};

class DirectoryWatch;

// The files of the directory searched last, reused while the system shows
// the directory unchanged (see FindFirst).
struct SearchCache {
  std::filesystem::path directory;
  std::shared_ptr<const DirectoryWatch> watch;  // none: nothing kept
  std::vector<ShortName> files;
};

// Every mutable thing of the runtime, in one record.
struct PlatformState {
  GraphKernel graph;
  KeyboardState keyboard;
  int dos_error = 0;
  SearchCache search_cache;
  SessionJournal journal;
  Host* host = nullptr;
};

PlatformState& Platform();

// Back to the state at process start, the attached host kept (tests and tools
// run the program many times in one process). A state that cannot be made
// (no memory) ends the process.
void ResetPlatform() noexcept;

// Attaches a host for its lifetime and puts back the one it replaced at the
// end (a tool's session inside a test keeps the test's host afterwards).
class HostAttachment {
 public:
  explicit HostAttachment(Host& host) : replaced_(std::exchange(Platform().host, &host)) {}
  ~HostAttachment() { Platform().host = replaced_; }
  HostAttachment(const HostAttachment&) = delete;
  HostAttachment& operator=(const HostAttachment&) = delete;

 private:
  Host* replaced_;
};

// The surface itself.
Framebuffer& Screen();

// Presents the frame through the host when it changed since the last time;
// true when it did.
bool PresentIfChanged();

// Takes what the host has for us within `wait_ms` into the key queue.
void PollInput(int wait_ms);

// Closes the display when the program ends another way, leaving the console's
// last lines (a failure, a break) in place.
void ReleaseGraph();
bool GraphicsOpen();

}  // namespace velmora
