#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/keymaps/win32_keys.h"
#include "hosts/shared/shown_frame.h"
#include "hosts/shared/window_actions.h"
#include "runtime/host.h"

namespace velmora {

// The host for users on Windows: one window of the Win32 API, drawn with GDI.
// - Keys: WM_KEYDOWN and WM_SYSKEYDOWN by their scan code through the BIOS
//   table, characters from WM_CHAR (the layout, AltGr and dead keys apply),
//   see Win32KeyTranslator. Alt and F10 never reach the system menu, so
//   Alt+Space is the program's key; Alt+F4 is a break, as closing the
//   window. Held keys repeat as Windows repeats them.
// - The window's own keys: Alt+Enter switches between the window and a
//   borderless one covering its monitor; Print Screen saves the frame shown
//   into the pictures folder (the known folder), Ctrl+Shift+C and
//   Ctrl+Insert put the screen's text on the clipboard (CF_UNICODETEXT, CR LF
//   line ends), and each says so in the title for two seconds, until a timer
//   puts the title back; Ctrl+Alt+R starts and stops recording the session
//   into the pictures folder (the title says so meanwhile).
// - Presentation: the window's pixels in a 32-bit DIB section of the client
//   area's size, the frame enlarged into it by the largest whole factor that
//   fits, centred on black (gfx/scaler.h, index 0 in the background colour);
//   a presentation converts and copies only the changed box, a repaint
//   copies what the section holds. GDI's own conversion of a palette DIB
//   costs several times as much. The window starts at the largest factor whose frame
//   fits the work area; the manifest makes it per-monitor DPI aware, so no
//   scaling blurs it.
// - Break: Ctrl+Break in the window, closing the window, Ctrl+C and
//   Ctrl+Break in the console and closing the console all report a break; a
//   second one before the first was taken ends the process the default way.
// - Waiting: MsgWaitForMultipleObjectsEx on the message queue and the break
//   event, for as long as the platform's waiting rule allows (a key read:
//   until input; an idle menu: until the wall clock's next second); no
//   polling, no timer of its own.
//   Waits are as fine as the system timer (15.6 ms unless another program
//   asked for finer), so the clock may turn that much after its second.
// - Time: QueryPerformanceCounter for pauses, GetLocalTime for the clock.
// - Console: a real console gets wide characters (any code page shows "■"),
//   anything else the UTF-8 bytes as they are; only a real console is
//   cleared.
// Made once by main for the whole process: it owns the console's control
// handler.
class Win32Host final : public Host {
 public:
  Win32Host();
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame, const Box& changed) override;
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) override;
  std::int64_t SteadyMs() override;
  LocalTime Now() override;
  void ConsoleWrite(std::string_view utf8) override;
  void BreakEnding() override;
  void ConsoleClear() override;
  BuildInfo Build() override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void FeedKey(KeyMessage::Kind kind, WPARAM wparam, LPARAM lparam);
  void ToggleFullscreen();
  void HoldFullscreen();
  void TakeScreenshot();
  // The title for kScreenshotNoticeMs, then WindowActions::Title() again.
  void ShowNotice(const std::string& notice);
  // Draws the frame last presented into `dc`: the whole client area with
  // the borders, or only `box` of the frame, enlarged.
  void Draw(HDC dc, const Box* box);
  // A section of the client area's size; false when none can be had.
  // `fresh` tells that it holds nothing of the frame yet.
  bool SectionFor(int width, int height, bool& fresh);
  void FreeSection();
  // Dispatches everything queued; true once events arrived.
  bool PumpMessages();

  // The window's pixels, selected into a memory DC of their own.
  struct Section {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replaced = nullptr;  // what the DC held before
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
  };

  HWND window_ = nullptr;
  bool break_taken_ = false;
  HANDLE console_out_ = nullptr;
  bool real_console_ = false;
  Win32KeyTranslator keys_;
  // What the window procedure took from the queue, for WaitEvents to hand on.
  std::vector<InputEvent> received_;
  // What the window shows, kept for WM_PAINT.
  ShownFrame shown_;
  Section section_;
  // The section holds the whole frame shown.
  bool section_current_ = false;
  WindowActions actions_;
  // The window as it was before it covered its monitor, the monitor's area
  // and how many more times the window takes it back (HoldFullscreen).
  bool fullscreen_ = false;
  LONG_PTR windowed_style_ = 0;
  WINDOWPLACEMENT windowed_placement_{};
  RECT fullscreen_area_{};
  int fullscreen_claims_ = 0;
  std::int64_t counter_frequency_ = 1;
};

}  // namespace velmora
