#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "build_texts.h"
#include "gfx/palette.h"
#include "gfx/scaler.h"
#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/window_icon.h"
#include "hosts/sdl/sdl_key_press.h"
#include "hosts/sdl/sdl_log.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/sdl/window_setup.h"

namespace velmora {
namespace {

// Bounds how late a signal is seen where no waker could be started: SDL
// resumes its wait after a signal interrupts it.
constexpr int kWindowSliceMs = 50;

bool DrawableFormat(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 || surface->format->BytesPerPixel == 2;
}

}  // namespace

SdlHost::SdlHost() {
  // Signals are ours (WakeSources): they must reach the program as a break,
  // window or not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  RouteSdlLog();
}

SdlHost::~SdlHost() {
  CloseDisplay();
  SDL_Quit();
}

bool SdlHost::OpenDisplay() {
  if (window_ != nullptr) return true;
  auto fail = [this](const char* what) {
    const std::string reason = std::string(what) + ": " + SDL_GetError();
    ReportNoDisplay(reason.c_str());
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
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return fail("no window surface");
  if (!DrawableFormat(surface)) {
    SDL_SetError("%d bytes a pixel", surface->format->BytesPerPixel);
    return fail("unsupported window surface");
  }
  PrefaultSurface(surface);
  keys_.Reset();
  shown_.pixels.fill(0);
  shown_.background = 0;
  // Drawn whole at the first presentation, which follows at once: a black
  // frame before it would only delay it.
  redraw_ = true;
  SDL_StartTextInput();
  waker_.emplace(Wake());
  commands_.Open();
  if (!fitted.fits) SdlCommandWindow(window_).AskFullscreen(SteadyMs());
  return true;
}

void SdlHost::CloseDisplay() {
  if (window_ == nullptr) return;
  commands_.EndRecording();
  waker_.reset();
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  video_.End();
}

void SdlHost::Present(const Framebuffer& frame, const Box& changed) {
  if (window_ == nullptr) return;
  shown_.Take(frame, changed);
  Draw(changed);
}

void SdlHost::Draw(const Box& changed) {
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
  const Box rect = whole ? ScaleFrame(shown_.Image(), colors, target)
                         : ScaleFrameBox(shown_.Image(), changed, colors, target);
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
  if (waker_ && waker_->Take(event, clock_set_)) return;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SdlKeyDown key = KeyDownOf(event.key.keysym);
      const HostCommand command = SdlHostCommand(key);
      if (command != HostCommand::kNone) {
        SdlCommandWindow window(window_);
        commands_.Take(command, event.key.repeat == 0, window, shown_, SteadyMs());
        break;
      }
      keys_.KeyDown(key, events);
      break;
    }
    case SDL_TEXTINPUT:
      keys_.Text(event.text.text, events);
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

void SdlHost::HandleQueued(SDL_Event& event, std::vector<InputEvent>& events) {
  Handle(event, events);
  while (SDL_PollEvent(&event) != 0) Handle(event, events);
  keys_.Flush(events);
  if (redraw_) Draw(Box{});
}

bool SdlHost::WaitOnWindow(std::int64_t left_ms, std::vector<InputEvent>& events) {
  const std::int64_t left = LeftUntil(left_ms, commands_.NextTickMs(), SteadyMs());
  int timeout_ms = left < 0 ? -1 : static_cast<int>(left);
  if (!waker_->Running()) {
    timeout_ms = timeout_ms < 0 ? kWindowSliceMs : std::min(timeout_ms, kWindowSliceMs);
  }
  // SDL 2.26 can lose an event when waiting without one to fill.
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) HandleQueued(event, events);
  const bool clock_set = std::exchange(clock_set_, false);
  SdlCommandWindow window(window_);
  commands_.Tick(window, SteadyMs());
  return clock_set;
}

void SdlHost::UseConsolePause() {
  // The time to get the window's way ready.
  video_.BeginAhead();
  WindowIconPixels();
}

void SdlHost::BreakLooked() {
  if (waker_) waker_->Rearm();
}

BuildInfo SdlHost::Build() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", linked.major, linked.minor, linked.patch);
  return {build_texts::kCompiler, Text("s knihovnou SDL ") + version};
}

}  // namespace velmora
