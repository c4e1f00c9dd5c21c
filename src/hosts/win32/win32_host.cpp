/*
 * Shows the program's frames in a Win32 window and turns window messages and console breaks into
 * input events. Present keeps the frame in shown_, and Draw scales it into an off-screen section
 * and copies that to the window, as WM_PAINT does again later. WaitEvents drives the input: it
 * pumps messages, which reach OnMessage through WindowProcedure and leave their events in
 * received_, and then moves these to the caller. Console breaks come from another thread by way of
 * a flag and an event, which WaitEvents looks at between its waits. The window therefore answers
 * the user while the program is waiting for events.
 */
#include "hosts/win32/win32_host.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include "build_texts.h"
#include "gfx/palette.h"
#include "gfx/scaler.h"
#include "gfx/screen_text.h"
#include "hosts/shared/break_watchdog.h"
#include "hosts/shared/window_actions.h"
#include "hosts/shared/window_keys.h"
#include "os/wide_text.h"

namespace velmora {
namespace {

constexpr const wchar_t* kWindowClass = L"Velmora2Window";
constexpr UINT_PTR kNoticeTimer = 1;
constexpr int kClipboardAttempts = 5;
constexpr DWORD kClipboardRetryMs = 10;
// How often a full-screen window takes its monitor back (HoldFullscreen).
constexpr int kFullscreenClaims = 4;
// Windows ends a process this long after its console was closed; the program
// needs far less to write "^C" and exit.
constexpr DWORD kConsoleCloseGraceMs = 4000;

// The control handler gets no pointer to the host, so what it shares with WaitEvents lives here:
// the flag says that a break came, the event wakes a wait.
std::atomic<bool> break_pending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the control handler needs a lock-free flag");
HANDLE break_event = nullptr;

// The system runs this on a thread of its own. It therefore leaves received_ and the window alone
// and passes the break on through the flag and the event.
BOOL WINAPI OnConsoleControl(DWORD control) {
  switch (control) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      // A second break before the first was taken: the default way out.
      if (break_pending.exchange(true)) return FALSE;
      // Set after the flag, so that a wait woken by the event finds the flag already up.
      SetEvent(break_event);
      ArmBreakWatchdog();
      // Returning from a close ends the process at once: wait for the
      // program to end by itself.
      if (control == CTRL_CLOSE_EVENT) Sleep(kConsoleCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

// Breaks in a row count as one, but a key between them keeps them apart: break, key, break stays
// three events.
void AppendBreak(std::vector<InputEvent>& events) {
  if (events.empty() || events.back().kind != InputEvent::Kind::kBreak) {
    events.push_back({InputEvent::Kind::kBreak, {}});
  }
}

// GetKeyState gives the state as of the message being handled, not of this instant, so modifiers
// match the key even when the queue lags behind. The high bit means held.
bool KeyDown(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

KeyState CurrentKeyState() {
  KeyState state;
  state.modifiers.shift = KeyDown(VK_SHIFT);
  state.modifiers.ctrl = KeyDown(VK_CONTROL);
  state.modifiers.alt = KeyDown(VK_MENU);
  // For a toggle key the low bit tells whether it is on; whether it is held does not matter here.
  state.modifiers.num_lock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
  // Windows reports AltGr as Ctrl with the right Alt, so the right Alt is passed on apart from
  // "either Alt".
  state.right_alt = KeyDown(VK_RMENU);
  return state;
}

// The window size whose client area holds the frame `scale` times.
SIZE WindowSizeFor(int scale, DWORD style, UINT dpi) {
  RECT rect{0, 0, kScreenWidth * scale, kScreenHeight * scale};
  // The rectangle grows outwards from the client area, so left and top become negative and the
  // size has to be taken as a difference.
  AdjustWindowRectExForDpi(&rect, style, FALSE, 0, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The smaller of the two whole factors, so that both sides fit: 1920 x 1080 gives min(3, 2) = 2.
// An area smaller than the frame still gives 1, never 0.
int FrameScale(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

// The clipboard's text: UTF-16 with Windows' line ends.
std::wstring ClipboardText(std::string_view utf8) {
  std::wstring text;
  for (const wchar_t unit : Widen(utf8)) {
    if (unit == L'\n') text += L'\r';
    text += unit;
  }
  return text;
}

// Hands a copy of the text to the clipboard and returns whether it got there. Until
// SetClipboardData succeeds the memory belongs to this function, which frees it on every failing
// path.
bool PutOnClipboard(HWND window, const std::wstring& text) {
  // SetClipboardData wants movable memory, and CF_UNICODETEXT ends at a zero, hence the one extra
  // character.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return false;
  auto* place = static_cast<wchar_t*>(GlobalLock(memory));
  if (place == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::copy_n(text.c_str(), text.size() + 1, place);
  GlobalUnlock(memory);
  // Another program may hold the clipboard for a moment.
  bool open = false;
  // Five attempts with a pause before each but the first: at most 40 ms of sleeping in all.
  for (int attempt = 0; attempt < kClipboardAttempts && !open; ++attempt) {
    if (attempt > 0) Sleep(kClipboardRetryMs);
    open = OpenClipboard(window) != 0;
  }
  // Emptying comes first: it drops the other formats of the old content and makes this window the
  // owner. A step that fails skips those after it and leaves `set` false.
  const bool set =
      open && EmptyClipboard() != 0 && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (open) CloseClipboard();
  // Once set, the memory is the clipboard's.
  if (!set) GlobalFree(memory);
  return set;
}

// The user's pictures folder; empty when the system knows none.
std::filesystem::path KnownPicturesFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder))) {
    path = folder;
  }
  // Due after a failure too; a null pointer does nothing here.
  CoTaskMemFree(folder);
  return path;
}

}  // namespace

Win32Host::Win32Host() {
  break_pending = false;
  // Made before the handler is registered, since a break may come right after that. It is a
  // manual-reset event and stays set until WaitEvents resets it.
  break_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  console_out_ = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which is how redirected output is told from a
  // console.
  real_console_ = console_out_ != nullptr && console_out_ != INVALID_HANDLE_VALUE &&
                  GetConsoleMode(console_out_, &mode) != 0;
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  counter_frequency_ = frequency.QuadPart;
}

Win32Host::~Win32Host() {
  CloseDisplay();
  // The handler goes before the event it sets is closed.
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  CloseHandle(break_event);
  break_event = nullptr;
}

bool Win32Host::OpenDisplay() {
  if (window_ != nullptr) return true;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // A new size changes the scale and place of the whole picture, so all of the client area is
  // repainted, not just the part uncovered.
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.lpszClassName = kWindowClass;
  // Nothing unregisters the class when the display closes, so opening it again finds it there,
  // which is no failure.
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }

  // The largest whole factor whose window fits the primary work area; a
  // larger one when only the window's frame would not fit: it then starts
  // maximized, which hides the frame, and keeps the first size for later. A
  // screen too small for even the framed frame gets the frame on all of it,
  // without a window frame, as a full-screen program.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const UINT dpi = GetDpiForSystem();
  DWORD style = WS_OVERLAPPEDWINDOW;
  const int work_width = work.right - work.left;
  const int work_height = work.bottom - work.top;
  int scale = FrameScale(work_width, work_height);
  SIZE size = WindowSizeFor(scale, style, dpi);
  // Starts from the factor the bare frame would allow and steps down until the borders fit as
  // well.
  while (scale > 1 && (size.cx > work_width || size.cy > work_height)) {
    size = WindowSizeFor(--scale, style, dpi);
  }
  // With a work area of 1280 x 984 and a caption of 23, factor 2 fits without borders but not with
  // them, so scale is 1 here. Maximized, 1280 x 961 remain, which allows 2 again, and the window
  // starts maximized.
  const int maximized_scale =
      FrameScale(work_width, work_height - GetSystemMetricsForDpi(SM_CYCAPTION, dpi));
  int left = work.left + std::max(0, (work_width - static_cast<int>(size.cx)) / 2);
  int top = work.top + std::max(0, (work_height - static_cast<int>(size.cy)) / 2);
  int show = maximized_scale > scale ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // Still too large here means that the loop ended at factor 1.
  if (size.cx > work_width || size.cy > work_height) {
    style = WS_POPUP;
    left = 0;
    top = 0;
    size = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    show = SW_SHOWNORMAL;
  }

  // Cleared before the window exists, so that no key, event or picture of an earlier window shows
  // up in the new one.
  keys_.Reset();
  received_.clear();
  shown_.pixels.fill(0);
  fullscreen_ = false;
  // `this` travels in the creation parameters to WM_NCCREATE. window_ is set when the call
  // returns, so messages sent during creation get the default handling.
  window_ = CreateWindowExW(0, kWindowClass, Widen(kWindowTitle).c_str(), style, left, top, size.cx,
                            size.cy, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  ShowWindow(window_, show);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  return true;
}

void Win32Host::CloseDisplay() {
  if (window_ == nullptr) return;
  actions_.EndRecording(KnownPicturesFolder());
  const HWND window = window_;
  // Cleared before DestroyWindow: the messages sent by the destruction then go to DefWindowProcW
  // instead of OnMessage.
  window_ = nullptr;
  // After a break the process ends and takes its window along; destroying it
  // first can wait on a window manager (wine's X11 driver waits two seconds
  // for one that is not there).
  FreeSection();
  if (break_taken_) return;
  DestroyWindow(window);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageW(&message);
}

void Win32Host::Present(const Framebuffer& frame, const Box& changed) {
  if (window_ == nullptr) return;
  shown_.Take(frame, changed);
  // A repaint owed meanwhile stays owed, even where this draws: it only
  // copies the section again, which costs less than telling the system
  // what was drawn (a round trip to the window server under wine).
  const HDC dc = GetDC(window_);
  Draw(dc, &changed);
  ReleaseDC(window_, dc);
}

// Makes sure there is a section of exactly this size, keeping the present one if it matches.
// `fresh` tells the caller that the pixels are new and hold no picture yet.
bool Win32Host::SectionFor(int width, int height, bool& fresh) {
  fresh = false;
  if (section_.bitmap != nullptr && section_.width == width && section_.height == height) {
    return true;
  }
  FreeSection();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a row has no padding, so Draw can take width * 4 as the row's length: 404 bytes for
  // 101 pixels.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  section_.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  section_.dc = CreateCompatibleDC(nullptr);
  // One of the two may have been made all the same; FreeSection copes with half a section.
  if (section_.bitmap == nullptr || section_.dc == nullptr) {
    FreeSection();
    return false;
  }
  section_.replaced = SelectObject(section_.dc, section_.bitmap);
  section_.pixels = static_cast<std::uint8_t*>(pixels);
  section_.width = width;
  section_.height = height;
  fresh = true;
  return true;
}

// The order matters: a bitmap cannot be deleted while a device context has it selected, so the
// replaced one goes back first. Parts that were never made are skipped.
void Win32Host::FreeSection() {
  if (section_.dc != nullptr) {
    if (section_.replaced != nullptr) SelectObject(section_.dc, section_.replaced);
    DeleteDC(section_.dc);
  }
  if (section_.bitmap != nullptr) DeleteObject(section_.bitmap);
  section_ = Section{};
  section_current_ = false;
}

void Win32Host::Draw(HDC dc, const Box* box) {
  RECT client{};
  GetClientRect(window_, &client);
  bool fresh = false;
  if (client.right <= 0 || client.bottom <= 0 || !SectionFor(client.right, client.bottom, fresh)) {
    return;
  }
  // A DIB section's pixels are 0x00RRGGBB.
  static const TargetColors colors = MapColors([](Rgb rgb) {
    return static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.b;
  });
  const FrameImage image = shown_.Image();
  const PixelTarget target{section_.pixels, section_.width * 4, 4, section_.width, section_.height};
  // The section is written only after the last copy from it was flushed.
  Box drawn = Box::OfSize(0, 0, section_.width, section_.height);
  // A new section needs the whole frame, whatever the box says. Otherwise a box limits both
  // scaling and copying, and without one the section is copied whole as it stands.
  if (fresh || !section_current_) {
    ScaleFrame(image, colors, target);
    section_current_ = true;
  } else if (box != nullptr) {
    // The box comes in frame pixels, the result in client pixels, which is what BitBlt needs.
    drawn = ScaleFrameBox(image, *box, colors, target);
    if (drawn.Empty()) return;
  }
  BitBlt(dc, drawn.x1, drawn.y1, drawn.Width(), drawn.Height(), section_.dc, drawn.x1, drawn.y1,
         SRCCOPY);
  GdiFlush();
}

LRESULT CALLBACK Win32Host::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No host is known before WM_NCCREATE, and window_ differs while the window is being made or
  // destroyed; OnMessage may thus rely on window_ being this window.
  if (host == nullptr || host->window_ != window) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return host->OnMessage(message, wparam, lparam);
}

// The translator appends the strokes meant for the program to received_ and returns a command for
// the host's own chords, which is carried out at once, inside the message.
void Win32Host::FeedKey(KeyMessage::Kind kind, WPARAM wparam, LPARAM lparam) {
  const KeyMessage key{kind, static_cast<std::uint32_t>(wparam),
                       static_cast<std::uint32_t>(lparam)};
  switch (keys_.Feed(key, CurrentKeyState(), received_)) {
    case HostCommand::kToggleFullscreen:
      ToggleFullscreen();
      break;
    case HostCommand::kScreenshot:
      TakeScreenshot();
      break;
    case HostCommand::kCopyText:
      ShowNotice(CopyNotice(PutOnClipboard(
          window_, ClipboardText(PlainText(ReadScreenText(shown_.pixels, shown_.glyphs))))));
      break;
    case HostCommand::kRecordSession: {
      const std::string title = actions_.ToggleRecording(KnownPicturesFolder(), Now());
      // The title of a running recording has to stay, so it gets no timer and an earlier notice's
      // timer is stopped. The notice after a stop gives way to Title() like any other.
      if (actions_.Recording()) {
        KillTimer(window_, kNoticeTimer);
        SetWindowTextW(window_, Widen(title).c_str());
      } else {
        ShowNotice(title);
      }
      break;
    }
    case HostCommand::kNone:
      break;
  }
}

void Win32Host::ToggleFullscreen() {
  if (fullscreen_) {
    // Cleared first: the calls below send WM_WINDOWPOSCHANGED, and HoldFullscreen would otherwise
    // take the monitor back.
    fullscreen_ = false;
    SetWindowLongPtrW(window_, GWL_STYLE, windowed_style_);
    SetWindowPlacement(window_, &windowed_placement_);
    // Windows keeps the old frame metrics after a change of style until SWP_FRAMECHANGED makes it
    // work them out again.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    return;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  windowed_placement_.length = sizeof windowed_placement_;
  // Both answers are needed for the way back, so a failure returns while the window is still as it
  // was.
  if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor) == 0 ||
      GetWindowPlacement(window_, &windowed_placement_) == 0) {
    return;
  }
  windowed_style_ = GetWindowLongPtrW(window_, GWL_STYLE);
  // Takes off just the bits of the window frame; others, such as WS_VISIBLE, are kept.
  SetWindowLongPtrW(window_, GWL_STYLE,
                    (windowed_style_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
  fullscreen_area_ = monitor.rcMonitor;
  const RECT& area = fullscreen_area_;
  SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  // Set after SetWindowPos, so that the move into full screen does not itself run HoldFullscreen
  // and use up a claim.
  fullscreen_ = true;
  fullscreen_claims_ = kFullscreenClaims;
}

// A window manager may answer a request made before the switch (the
// window's first placement, its frame taken off) after it, and put the
// window back to its old size: it takes its monitor again, a few times at
// most, so that a manager that insists has the last word.
void Win32Host::HoldFullscreen() {
  RECT now{};
  if (!fullscreen_ || fullscreen_claims_ == 0 || IsIconic(window_) != 0 ||
      GetWindowRect(window_, &now) == 0 || EqualRect(&now, &fullscreen_area_) != 0) {
    return;
  }
  // Counted before the call, because SetWindowPos sends WM_WINDOWPOSCHANGED and so enters this
  // function again.
  --fullscreen_claims_;
  const RECT& area = fullscreen_area_;
  SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

void Win32Host::TakeScreenshot() {
  ShowNotice(
      WindowActions::Screenshot(KnownPicturesFolder(), Now(), shown_.pixels, shown_.background));
}

void Win32Host::ShowNotice(const std::string& notice) {
  SetWindowTextW(window_, Widen(notice).c_str());
  // Setting a timer with the same number restarts it, so a second notice gets its full time.
  SetTimer(window_, kNoticeTimer, kScreenshotNoticeMs, nullptr);
}

// A case that returns has dealt with the message; one that breaks leaves it to DefWindowProcW at
// the end.
LRESULT Win32Host::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    // Keys with Alt are kept from DefWindowProcW as well, which would turn Alt+F4 into a close
    // before the translator saw it.
    case WM_SYSKEYDOWN:
      FeedKey(KeyMessage::Kind::kKeyDown, wparam, lparam);
      return 0;
    case WM_CHAR:
      FeedKey(KeyMessage::Kind::kChar, wparam, lparam);
      return 0;
    case WM_SYSCHAR:
      FeedKey(KeyMessage::Kind::kSysChar, wparam, lparam);
      return 0;
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      FeedKey(KeyMessage::Kind::kDeadChar, wparam, lparam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Releasing Alt or F10 would open the system menu.
      FeedKey(KeyMessage::Kind::kKeyUp, wparam, lparam);
      return 0;
    case WM_TIMER:
      if (wparam != kNoticeTimer) break;
      // The timer would go on firing; the title is put back once.
      KillTimer(window_, kNoticeTimer);
      SetWindowTextW(window_, Widen(actions_.Title()).c_str());
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are for the system's own use and have to be masked off before comparing.
      if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_CLOSE:
      // The window stays: the program receives a break and decides when to close the display.
      AppendBreak(received_);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, which spares a flash of empty window before the picture
      // is drawn.
      return 1;
    case WM_WINDOWPOSCHANGED:
      HoldFullscreen();
      // DefWindowProcW must still see the message, as it derives WM_SIZE and WM_MOVE from it.
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the area as painted; without it WM_PAINT would come again and again.
      const HDC dc = BeginPaint(window_, &paint);
      Draw(dc, nullptr);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      // The user cannot drag the window smaller than the frame at factor 1, with borders for its
      // present style and monitor.
      const SIZE minimum = WindowSizeFor(1, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)),
                                         GetDpiForWindow(window_));
      limits->ptMinTrackSize = {minimum.cx, minimum.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

bool Win32Host::PumpMessages() {
  MSG message;
  bool any = false;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    any = true;
  }
  // Done once the queue is empty: by then the character message that TranslateMessage posts for a
  // key press has been fed too.
  if (any) keys_.Flush(received_);
  return !received_.empty();
}

// A negative wait lasts until there is an event, zero takes one look, and a positive one ends at
// its deadline. Events are appended to what the caller's list already holds.
void Win32Host::WaitEvents(int wait_ms, WaitFor, std::vector<InputEvent>& events) {
  const bool until_input = wait_ms < 0;
  // Fixed once, so messages that bring no event do not lengthen the wait: of 100 ms, one that
  // wakes it after 30 leaves 70.
  const std::int64_t deadline = SteadyMs() + std::max(wait_ms, 0);
  for (;;) {
    const bool arrived = window_ != nullptr && PumpMessages();
    // A break between this exchange and the reset leaves the flag up with the event cleared. It is
    // not lost: this call returns with the first break, and the next looks at the flag before
    // waiting.
    if (break_pending.exchange(false)) {
      ResetEvent(break_event);
      AppendBreak(received_);
    }
    if (arrived || !received_.empty()) {
      events.insert(events.end(), received_.begin(), received_.end());
      received_.clear();
      return;
    }
    const std::int64_t left = deadline - SteadyMs();
    if (!until_input && left <= 0) return;
    const DWORD timeout = until_input ? INFINITE : static_cast<DWORD>(left);
    if (window_ != nullptr) {
      // MWMO_INPUTAVAILABLE makes messages count that were already seen but are still queued;
      // without it the wait could sleep on them.
      MsgWaitForMultipleObjectsEx(1, &break_event, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    } else {
      WaitForSingleObject(break_event, timeout);
    }
  }
}

std::int64_t Win32Host::SteadyMs() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest are converted apart, so the counter is never multiplied by 1000 as
  // a whole and cannot overflow that way. At 10,000,000 ticks a second, 25,000,000 ticks give 2000
  // + 500 ms.
  return counter.QuadPart / counter_frequency_ * 1000 +
         counter.QuadPart % counter_frequency_ * 1000 / counter_frequency_;
}

LocalTime Win32Host::Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return LocalTime{local.wYear, local.wMonth,  local.wDay,    local.wDayOfWeek,
                   local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

void Win32Host::ConsoleWrite(std::string_view utf8) {
  DWORD written = 0;
  // A console gets UTF-16, which does not depend on its code page; a file or pipe gets the UTF-8
  // bytes unchanged.
  if (real_console_) {
    const std::wstring wide = Widen(utf8);
    WriteConsoleW(console_out_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(console_out_, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

void Win32Host::ConsoleClear() {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!real_console_ || GetConsoleScreenBufferInfo(console_out_, &buffer) == 0) return;
  // Covers the whole buffer, with the lines scrolled out of view: 80 x 300 makes 24,000 cells.
  // Redirected output has returned above and gets nothing.
  const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(console_out_, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(console_out_, buffer.wAttributes, cells, COORD{0, 0}, &done);
  SetConsoleCursorPosition(console_out_, COORD{0, 0});
}

void Win32Host::BreakEnding() {
  // CloseDisplay reads this and leaves the window to go with the process.
  break_taken_ = true;
  ArmBreakWatchdog();
}

BuildInfo Win32Host::Build() {
  return {build_texts::kCompiler, build_texts::kLibrary};
}

}  // namespace velmora
