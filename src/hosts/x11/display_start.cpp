#include "hosts/x11/display_start.h"

#include <X11/XKBlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/held_stderr.h"
#include "hosts/x11/atom_cache.h"
#include "hosts/x11/display_loss.h"

namespace velmora {
namespace {

// The input method of the user's locale and modifiers (XMODIFIERS), else
// Xlib's own compose tables; the program's locale stays as it was.
XIM OpenLocaleInputMethod(Display* display) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::setlocale(LC_ALL, "");
  XSetLocaleModifiers("");
  XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
  if (method == nullptr) {
    // An input method server named that does not run.
    XSetLocaleModifiers("@im=none");
    method = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  std::setlocale(LC_ALL, saved.c_str());
  return method;
}

}  // namespace

DisplayStart::~DisplayStart() {
  End();
  if (held_ >= 0) close(held_);
}

void DisplayStart::BeginAhead() {
  if (tried_ahead_ || state_ != State::kIdle) return;
  tried_ahead_ = true;
  // A start that failed is tried again when graphics mode opens: the
  // display may have come up since, and if not, the failure is told in the
  // same words and at the same point.
  held_ = StartHeldBack([this] {
    Begin();
    OpenInputMethod();
    return state_ == State::kUp;
  });
  if (state_ != State::kUp) state_ = State::kIdle;
}

void DisplayStart::Begin() {
  if (state_ != State::kIdle) return;
  state_ = State::kFailed;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    std::snprintf(failure_, sizeof failure_, "DISPLAY is not set");
    return;
  }
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    UnreachedDisplayText(failure_, sizeof failure_, "display", name);
    return;
  }
  WatchDisplay(display_);
  InternWindowAtoms(display_);
  // A held key repeats as presses alone, so a fresh press is told from a
  // repeated one by the release before it.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  state_ = State::kUp;
}

void DisplayStart::OpenInputMethod() {
  if (state_ != State::kUp || input_method_tried_) return;
  input_method_tried_ = true;
  input_method_ = OpenLocaleInputMethod(display_);
}

const char* DisplayStart::Ready() {
  TellHeldStderr(held_);
  Begin();
  if (state_ == State::kUp) return nullptr;
  state_ = State::kIdle;
  return failure_;
}

void DisplayStart::End() {
  if (input_method_ != nullptr) XCloseIM(input_method_);
  input_method_ = nullptr;
  input_method_tried_ = false;
  if (display_ != nullptr) XCloseDisplay(display_);
  display_ = nullptr;
  state_ = State::kIdle;
}

}  // namespace velmora
