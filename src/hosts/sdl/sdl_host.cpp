#include "hosts/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "build_texts.h"
#include "hosts/sdl/sdl_log.h"
#include "hosts/sdl/terminal_echo.h"
#include "hosts/sdl/window_setup.h"
#include "platform/palette.h"
#include "platform/scaler.h"

namespace velmora {
namespace {

// Bounds how late a signal is seen while SDL waits (SDL resumes its wait
// after a signal interrupts it) or when it comes just before a poll().
constexpr int kWindowSliceMs = 50;
constexpr int kConsoleSliceMs = 5;
// SDL has work that no X traffic announces: a focus change it defers, an
// input method's D-Bus messages, requests it leaves unflushed after its last
// look at the connection.
constexpr std::int64_t kQuietPumpMs = 100;

std::atomic<bool> signal_break{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnBreakSignal(int signal_number) {
  if (!signal_break.exchange(true)) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  RestoreTerminal();
  raise(signal_number);
}

void InstallBreakSignal(int signal_number, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

void AppendBreak(std::vector<InputEvent>& events) {
  if (events.empty() || events.back().kind != InputEvent::Kind::kBreak) {
    events.push_back({InputEvent::Kind::kBreak, {}});
  }
}

void SleepMs(std::int64_t ms) {
  timespec pause{};
  pause.tv_sec = static_cast<time_t>(ms / 1000);
  pause.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000L;
  nanosleep(&pause, nullptr);
}

bool IsVisibleDriver(const char* driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

bool DrawableFormat(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 || surface->format->BytesPerPixel == 2;
}

}  // namespace

struct SdlHost::XConnection {
  Display* display = nullptr;
};

SdlHost::SdlHost() {
  // Signals are ours: they must reach the program as a break, window or not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  RouteSdlLog();
  QuietControlEcho();
  signal_break = false;
  InstallBreakSignal(SIGINT, &previous_interrupt_);
  InstallBreakSignal(SIGTERM, &previous_terminate_);
}

SdlHost::~SdlHost() {
  CloseDisplay();
  SDL_Quit();
  sigaction(SIGINT, &previous_interrupt_, nullptr);
  sigaction(SIGTERM, &previous_terminate_, nullptr);
  RestoreTerminal();
}

bool SdlHost::OpenDisplay() {
  if (window_ != nullptr) return true;
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A program that waits for keys for hours should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  auto fail = [this](const char* what) {
    const std::string reason = std::string(what) + ": " + SDL_GetError();
    ReportNoDisplay(reason.c_str());
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  };
  if (const char* reason = MissingDisplayReason()) {
    ReportNoDisplay(reason);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  if (!IsVisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_SetError("video driver \"%s\" shows nothing", SDL_GetCurrentVideoDriver());
    return fail("no display");
  }
  // X11 has a window surface of its own (shared memory); without the hint SDL
  // backs it with a GPU renderer, several times slower and larger here. Other
  // drivers may have no surface of their own, so they keep SDL's default.
  const bool own_surface = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, own_surface ? "0" : nullptr);
  window_ = CreateFittedWindow(kWindowTitle, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return fail("no window");
  SetProgramIcon(window_);
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return fail("no window surface");
  if (!DrawableFormat(surface)) {
    SDL_SetError("%d bytes a pixel", surface->format->BytesPerPixel);
    return fail("unsupported window surface");
  }
  keys_.Reset();
  shown_.fill(0);
  shown_background_ = 0;
  Draw();
  SDL_StartTextInput();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x_connection_ = std::make_unique<XConnection>(XConnection{info.info.x11.display});
  }
  next_pump_ms_ = SteadyMs();
  return true;
}

void SdlHost::CloseDisplay() {
  if (window_ == nullptr) return;
  x_connection_.reset();
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::Present(const Framebuffer& frame) {
  if (window_ == nullptr) return;
  std::copy(frame.Pixels().begin(), frame.Pixels().end(), shown_.begin());
  shown_background_ = frame.State().background;
  Draw();
}

void SdlHost::Draw() {
  redraw_ = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || !DrawableFormat(surface)) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat* format = surface->format;
  const TargetColors colors =
      MapColors([format](Rgb rgb) { return SDL_MapRGB(format, rgb.r, rgb.g, rgb.b); });
  const PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                           format->BytesPerPixel, surface->w, surface->h};
  ScaleFrame({shown_, shown_background_}, colors, target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

void SdlHost::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (commands_.Take(event.key, window_, shown_, shown_background_, SteadyMs())) break;
      [[fallthrough]];
    case SDL_TEXTINPUT:
      keys_.Feed(event, events);
      break;
    case SDL_QUIT:
      AppendBreak(events);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        AppendBreak(events);
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redraw_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlHost::HandleQueued(SDL_Event& event, bool have_event, std::vector<InputEvent>& events) {
  bool handled = have_event;
  if (have_event) Handle(event, events);
  while (SDL_PollEvent(&event) != 0) {
    Handle(event, events);
    handled = true;
  }
  if (handled) keys_.Flush(events);
  commands_.Tick(window_, SteadyMs());
  if (redraw_) Draw();
  next_pump_ms_ = SteadyMs() + kQuietPumpMs;
}

bool SdlHost::XConnectionReady(int wait_ms) const {
  // A round trip (a Present's sync, SDL's own requests) may have read events
  // off the socket into Xlib's queue, where poll() cannot see them.
  Display* display = x_connection_->display;
  if (QLength(display) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, wait_ms) > 0;
}

void SdlHost::WaitEvents(int wait_ms, WaitFor, std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  const std::int64_t deadline = SteadyMs() + std::max(wait_ms, 0);
  for (;;) {
    if (signal_break.exchange(false)) {
      AppendBreak(events);
      return;
    }
    const std::int64_t now = SteadyMs();
    const std::int64_t left = deadline - now;
    // SDL 2.26 can lose an event when waiting without one to fill.
    SDL_Event event;
    if (window_ != nullptr && x_connection_ != nullptr) {
      // poll() ends at a signal whatever SA_RESTART says.
      const int slice_ms = static_cast<int>(
          std::clamp<std::int64_t>(std::min(left, next_pump_ms_ - now), 0, kWindowSliceMs));
      if (XConnectionReady(slice_ms) || SteadyMs() >= next_pump_ms_) {
        HandleQueued(event, false, events);
      }
    } else if (window_ != nullptr) {
      const int slice_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, kWindowSliceMs));
      if (SDL_WaitEventTimeout(&event, slice_ms) != 0) HandleQueued(event, true, events);
    } else if (left > 0) {
      SleepMs(std::min<std::int64_t>(left, kConsoleSliceMs));
    }
    if (signal_break.exchange(false)) AppendBreak(events);
    // SDL has just looked at its queue: no second look once the time is up.
    if (events.size() > first || SteadyMs() >= deadline) return;
  }
}

std::int64_t SdlHost::SteadyMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

LocalTime SdlHost::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday,        local.tm_wday,
                   local.tm_hour,        local.tm_min,
                   local.tm_sec,         static_cast<int>(now.tv_nsec / 1'000'000)};
}

void SdlHost::ConsoleWrite(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

BuildInfo SdlHost::Build() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", linked.major, linked.minor, linked.patch);
  return {build_texts::kCompiler, Text("s knihovnou SDL ") + version};
}

void SdlHost::ConsoleClear() {
  if (isatty(STDOUT_FILENO) == 0) return;
  ConsoleWrite("\x1b[H\x1b[2J");
}

}  // namespace velmora
