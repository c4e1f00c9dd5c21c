#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <cstdio>

#include "gfx/scaler.h"
#include "hosts/shared/local_time.h"

// The page's side of the host: page.js defines VelmoraPage before the module
// starts.
EM_JS(void, PageOpenDisplay, (), { VelmoraPage.openDisplay(); });
EM_JS(void, PageCloseDisplay, (), { VelmoraPage.closeDisplay(); });
EM_JS(void, PagePresent, (const void* rgba, int x, int y, int width, int height),
      { VelmoraPage.present(rgba, x, y, width, height); });
EM_JS(void, PageConsoleWrite, (const char* utf8, int length),
      { VelmoraPage.consoleWrite(UTF8ToString(utf8, length)); });
EM_JS(void, PageConsoleClear, (), { VelmoraPage.consoleClear(); });
EM_JS(int, PageBreakPending, (), { return VelmoraPage.takeBreak() ? 1 : 0; });
// Writes the oldest queued keydown's code and key (NUL-terminated, cut to
// `size` bytes each) and returns its modifier bits, or -1 when none is queued.
EM_JS(int, PageTakeKey, (char* code, char* key, int size), {
  const down = VelmoraPage.takeKey();
  if (!down) return -1;
  stringToUTF8(down.code, code, size);
  stringToUTF8(down.key, key, size);
  return down.modifiers;
});
// Every look for input, and whether it is one for a key: the page tells from
// them when a frame has settled.
EM_JS(void, PageLook, (int for_key, int until_input),
      { VelmoraPage.look(Boolean(for_key), Boolean(until_input)); });
// Resolves on a keydown, a break or after `ms`.
EM_ASYNC_JS(void, PageWait, (int ms), { await VelmoraPage.wait(ms); });

namespace velmora {
namespace {

// The modifier bits of PageTakeKey, as page.js sets them.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;
constexpr int kNumLockBit = 8;
constexpr int kAltGraphBit = 16;

// Enough for any KeyboardEvent.code and for a key's one character.
constexpr int kKeyTextSize = 32;

}  // namespace

WebHost::WebHost() : rgba_(kPixels) {}

bool WebHost::OpenDisplay() {
  if (open_) return true;
  PageOpenDisplay();
  open_ = true;
  keys_.Reset();
  return true;
}

void WebHost::CloseDisplay() {
  if (!open_) return;
  open_ = false;
  PageCloseDisplay();
}

void WebHost::Present(const Framebuffer& frame, const Box& changed) {
  if (!open_) return;
  static const TargetColors colors = MapColors([](Rgb rgb) {
    // Little-endian memory: R, G, B, A in that byte order.
    return 0xFF000000U | (std::uint32_t{rgb.b} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.r;
  });
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(rgba_.data()), kScreenWidth * 4, 4,
                           kScreenWidth, kScreenHeight};
  const Box written =
      ScaleFrameBox({frame.Pixels(), frame.State().background}, changed, colors, target);
  PagePresent(rgba_.data(), written.x1, written.y1, written.Width(), written.Height());
}

void WebHost::TakeQueued(std::vector<InputEvent>& events) {
  if (PageBreakPending() != 0) events.push_back({InputEvent::Kind::kBreak, {}});
  char code[kKeyTextSize];
  char key[kKeyTextSize];
  for (int bits = PageTakeKey(code, key, kKeyTextSize); bits >= 0;
       bits = PageTakeKey(code, key, kKeyTextSize)) {
    const KeyModifiers modifiers{(bits & kShiftBit) != 0, (bits & kCtrlBit) != 0,
                                 (bits & kAltBit) != 0, (bits & kNumLockBit) != 0};
    keys_.Feed({code, key, modifiers, (bits & kAltGraphBit) != 0}, events);
  }
}

void WebHost::WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  TakeQueued(events);
  PageLook(reason == WaitFor::kKey ? 1 : 0, wait_ms < 0 ? 1 : 0);
  if (events.size() > first || wait_ms == 0) return;
  PageWait(wait_ms);
  TakeQueued(events);
}

std::int64_t WebHost::SteadyMs() {
  return static_cast<std::int64_t>(emscripten_get_now());
}

LocalTime WebHost::Now() {
  return PosixLocalTime();
}

void WebHost::ConsoleWrite(std::string_view utf8) {
  PageConsoleWrite(utf8.data(), static_cast<int>(utf8.size()));
}

void WebHost::ConsoleClear() {
  PageConsoleClear();
}

BuildInfo WebHost::Build() {
  char compiler[32];
  std::snprintf(compiler, sizeof compiler, "C++ (Clang %d.%d.%d)", __clang_major__, __clang_minor__,
                __clang_patchlevel__);
  char library[32];
  std::snprintf(library, sizeof library, "s Emscripten %d.%d.%d", __EMSCRIPTEN_major__,
                __EMSCRIPTEN_minor__, __EMSCRIPTEN_tiny__);
  return {compiler, library};
}

}  // namespace velmora
