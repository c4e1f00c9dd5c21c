#include "hosts/sdl/sdl_host.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "build_texts.h"
#include "gfx/palette.h"
#include "gfx/scaler.h"
#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/sdl_log.h"
#include "hosts/sdl/terminal_echo.h"
#include "hosts/sdl/window_setup.h"
#include "hosts/sdl/x11_presenter.h"
#include "hosts/shared/break_watchdog.h"
#include "hosts/shared/local_time.h"
#include "hosts/shared/window_keys.h"
#include "runtime/wait_rule.h"

namespace velmora {
namespace {

// Bounds how late a signal is seen off X11, where SDL waits by itself and
// resumes its wait after a signal interrupts it.
constexpr int kWindowSliceMs = 50;
// Work SDL does on a later look without X traffic to announce it, all of it
// following traffic: a focus change it defers by 200 ms, an input method's
// answer to a key over D-Bus. So after traffic SDL is asked again every
// kSettlePumpMs until kSettleMs have passed quietly; at rest, never.
constexpr std::int64_t kSettlePumpMs = 50;
constexpr std::int64_t kSettleMs = 300;

void AppendBreak(std::vector<InputEvent>& events) {
  if (events.empty() || events.back().kind != InputEvent::Kind::kBreak) {
    events.push_back({InputEvent::Kind::kBreak, {}});
  }
}

bool DrawableFormat(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 || surface->format->BytesPerPixel == 2;
}

}  // namespace

struct SdlHost::XConnection {
  Display* display = nullptr;
};

SdlHost::SdlHost() {
  // Signals are ours (WakeSources): they must reach the program as a break,
  // window or not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  RouteSdlLog();
  QuietControlEcho();
}

SdlHost::~SdlHost() {
  CloseDisplay();
  if (!DisplayLost()) SDL_Quit();
  RestoreTerminal();
}

bool SdlHost::OpenDisplay() {
  if (window_ != nullptr) return true;
  auto fail = [this](const char* what) {
    const std::string reason = std::string(what) + ": " + SDL_GetError();
    ReportNoDisplay(reason.c_str());
    presenter_.reset();
    x_connection_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    video_.End();
    return false;
  };
  if (const char* reason = video_.Ready()) {
    ReportNoDisplay(reason);
    return false;
  }
  // X11 has a window surface of its own (shared memory); without the hint SDL
  // backs it with a GPU renderer, several times slower and larger here. Other
  // drivers may have no surface of their own, so they keep SDL's default.
  const bool own_surface = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, own_surface ? "0" : nullptr);
  const FittedWindow fitted =
      CreateFittedWindow(kWindowTitle, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = fitted.window;
  if (window_ == nullptr) return fail("no window");
  SetProgramIcon(window_);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x_connection_ = std::make_unique<XConnection>(XConnection{info.info.x11.display});
    // The server's own key events, for the window's keys (WindowCommands::See).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    WatchDisplay(info.info.x11.display);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    presenter_ = X11Presenter::Open(info.info.x11.display, info.info.x11.window, width, height);
  }
  if (presenter_ == nullptr) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return fail("no window surface");
    if (!DrawableFormat(surface)) {
      SDL_SetError("%d bytes a pixel", surface->format->BytesPerPixel);
      return fail("unsupported window surface");
    }
    PrefaultSurface(surface);
  }
  keys_.Reset();
  shown_.fill(0);
  shown_background_ = 0;
  // Drawn whole at the first presentation, which follows at once: a black
  // frame before it would only delay it.
  redraw_ = true;
  SDL_StartTextInput();
  settle_until_ms_ = SteadyMs() + kSettleMs;
  next_pump_ms_ = SteadyMs();
  commands_.Open(window_, fitted.fits, SteadyMs());
  return true;
}

void SdlHost::CloseDisplay() {
  if (window_ == nullptr) return;
  commands_.EndRecording();
  presenter_.reset();
  x_connection_.reset();
  if (DisplayLost()) {
    // Left as it is: SDL would send the dead connection requests and, once it
    // has put Xlib's default handlers back, have their failure exit(1).
    window_ = nullptr;
    return;
  }
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  video_.End();
}

void SdlHost::Present(const Framebuffer& frame, const Box& changed) {
  if (window_ == nullptr || DisplayLost()) return;
  CopyBox(frame.Pixels(), changed, shown_);
  shown_glyphs_.assign(frame.Glyphs().begin(), frame.Glyphs().end());
  shown_background_ = frame.State().background;
  Draw(changed);
}

void SdlHost::Draw(const Box& changed) {
  if (presenter_ != nullptr) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (presenter_->Present({shown_, shown_background_}, changed, redraw_, width, height)) {
      redraw_ = false;
      return;
    }
    // No image of the new size: SDL's surface from now on, drawn whole.
    presenter_.reset();
    redraw_ = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || !DrawableFormat(surface)) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat* format = surface->format;
  const TargetColors colors =
      MapColors([format](Rgb rgb) { return SDL_MapRGB(format, rgb.r, rgb.g, rgb.b); });
  const PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                           format->BytesPerPixel, surface->w, surface->h};
  // A new surface (after a resize) holds nothing of the last frame.
  const bool whole = redraw_ || surface != drawn_surface_ || surface->w != drawn_width_ ||
                     surface->h != drawn_height_;
  const Box rect = whole ? ScaleFrame({shown_, shown_background_}, colors, target)
                         : ScaleFrameBox({shown_, shown_background_}, changed, colors, target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  redraw_ = false;
  drawn_surface_ = surface;
  drawn_width_ = surface->w;
  drawn_height_ = surface->h;
  if (rect.Empty()) return;
  const SDL_Rect sent{rect.x1, rect.y1, rect.Width(), rect.Height()};
  SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
}

void SdlHost::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (commands_.Take(event.key, window_, shown_, shown_glyphs_, shown_background_,
                         SteadyMs())) {
        break;
      }
      [[fallthrough]];
    case SDL_TEXTINPUT:
      keys_.Feed(event, events);
      break;
    case SDL_SYSWMEVENT:
      commands_.See(*event.syswm.msg);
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
  // A window on its way to another size is drawn once it has it.
  if (redraw_ && !commands_.Switching()) Draw(Box{});
}

bool SdlHost::BreakTaken() {
  return wake_.TakeBreak() || (window_ != nullptr && DisplayLost());
}

bool SdlHost::XConnectionReady() const {
  // A round trip (a Present's sync, SDL's own requests) may have read events
  // off the socket into Xlib's queue, where poll() cannot see them.
  Display* display = x_connection_->display;
  return QLength(display) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool SdlHost::WaitOnXConnection(std::int64_t left_ms, std::vector<InputEvent>& events) {
  Display* display = x_connection_->display;
  const std::int64_t now = SteadyMs();
  const bool settling = now < settle_until_ms_;
  const std::optional<std::int64_t> tick_ms = commands_.NextTickMs();
  std::int64_t timeout_ms = left_ms;
  const auto no_later_than = [&timeout_ms, now](std::int64_t at_ms) {
    const std::int64_t until = std::max<std::int64_t>(at_ms - now, 0);
    timeout_ms = timeout_ms < 0 ? until : std::min(timeout_ms, until);
  };
  if (settling) no_later_than(next_pump_ms_);
  if (tick_ms) no_later_than(*tick_ms);
  bool traffic = XConnectionReady();
  bool clock_set = false;
  if (!traffic) {
    const WakeSources::Woken woken =
        wake_.Wait(ConnectionNumber(display), static_cast<int>(timeout_ms));
    traffic = woken.fd_ready;
    clock_set = woken.clock_set;
  }
  const std::int64_t after = SteadyMs();
  if (traffic || (settling && after >= next_pump_ms_) || (tick_ms && after >= *tick_ms)) {
    SDL_Event event;
    HandleQueued(event, false, events);
    // What SDL asked of the server while handling must not wait for its
    // next look.
    XFlush(display);
    if (traffic) settle_until_ms_ = after + kSettleMs;
    next_pump_ms_ = after + kSettlePumpMs;
  }
  return clock_set;
}

void SdlHost::WaitEvents(int wait_ms, WaitFor, std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  const bool until_input = wait_ms < 0;
  const std::int64_t deadline = SteadyMs() + std::clamp(wait_ms, 0, kMaxWaitMs);
  // What is left of the wait, or -1 without a deadline.
  const auto left_ms = [&] {
    return until_input ? std::int64_t{-1} : std::max<std::int64_t>(deadline - SteadyMs(), 0);
  };
  for (;;) {
    if (BreakTaken()) {
      AppendBreak(events);
      return;
    }
    bool clock_set = false;
    if (window_ != nullptr && x_connection_ != nullptr) {
      clock_set = WaitOnXConnection(left_ms(), events);
    } else if (window_ != nullptr) {
      // SDL 2.26 can lose an event when waiting without one to fill.
      SDL_Event event;
      const std::int64_t left = left_ms();
      const int slice_ms = static_cast<int>(
          left < 0 ? kWindowSliceMs : std::min<std::int64_t>(left, kWindowSliceMs));
      if (SDL_WaitEventTimeout(&event, slice_ms) != 0) HandleQueued(event, true, events);
    } else {
      // The console phase's pauses: the time to get the window's way ready.
      video_.BeginAhead();
      PrepareProgramIcon();
      clock_set = wake_.Wait(-1, static_cast<int>(left_ms())).clock_set;
    }
    if (BreakTaken()) AppendBreak(events);
    // A set clock moves the caller's deadline (the next whole second).
    if (events.size() > first || clock_set || (!until_input && SteadyMs() >= deadline)) return;
  }
}

std::int64_t SdlHost::SteadyMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

LocalTime SdlHost::Now() {
  return PosixLocalTime();
}

void SdlHost::ConsoleWrite(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void SdlHost::BreakEnding() {
  // SDL's teardown waits on the X server, which may be gone or stopped.
  ArmBreakWatchdog(RestoreTerminal);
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
