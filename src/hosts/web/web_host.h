#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/keymaps/web_keys.h"
#include "runtime/host.h"

namespace velmora {

// The host in a web page (page/page.js holds the page's side).
// - Presentation: the changed box of the frame, through kVgaPalette, put on a
//   640 x 480 canvas that the page enlarges by whole device pixels; only
//   that box is converted and put.
// - Keys: the page queues keydowns; WebKeyTranslator makes strokes of them.
//   Held keys repeat as the browser repeats them.
// - Waiting: WaitEvents hands control back to the browser (ASYNCIFY) until a
//   key, the break button or the end of the wait, so an idle program costs
//   no CPU between its wake-ups.
// - Console: the page's text panel; a clear empties it, as on a terminal.
// - Time: performance.now() for pauses, the browser's local time.
class WebHost final : public Host {
 public:
  WebHost();

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame, const Box& changed) override;
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) override;
  std::int64_t SteadyMs() override;
  LocalTime Now() override;
  void ConsoleWrite(std::string_view utf8) override;
  void ConsoleClear() override;
  BuildInfo Build() override;

 private:
  // Moves what the page queued into `events`.
  void TakeQueued(std::vector<InputEvent>& events);

  static constexpr std::size_t kPixels = std::size_t{kScreenWidth} * kScreenHeight;
  WebKeyTranslator keys_;
  bool open_ = false;
  // The canvas's pixels in RGBA, read by the page from the module's memory.
  std::vector<std::uint32_t> rgba_;
};

}  // namespace velmora
