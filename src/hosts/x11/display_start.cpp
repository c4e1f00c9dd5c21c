#include "hosts/x11/display_start.h"

#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/posix_desktop/console.h"
#include "hosts/x11/atom_cache.h"
#include "hosts/x11/display_loss.h"
#include "hosts/x11/user_locale.h"

namespace velmora {
namespace {

// The input method of the user's locale and modifiers (XMODIFIERS), else
// Xlib's own compose tables; the program's locale stays as it was.
XIM OpenLocaleInputMethod(Display* display) {
  const UserLocale locale;
  XSetLocaleModifiers("");
  XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
  if (method == nullptr) {
    // An input method server named that does not run.
    XSetLocaleModifiers("@im=none");
    method = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  return method;
}

}  // namespace

bool DisplayStart::Start(std::span<char> failure) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    std::snprintf(failure.data(), failure.size(), "DISPLAY is not set");
    return false;
  }
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    UnreachedDisplayText(failure.data(), failure.size(), "display", name);
    return false;
  }
  WatchDisplay(display_);
  InternWindowAtoms(display_);
  // A held key repeats as presses alone, so a fresh press is told from a
  // repeated one by the release before it.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  return true;
}

void DisplayStart::OpenInputMethod() {
  if (!Started() || input_method_tried_) return;
  input_method_tried_ = true;
  input_method_ = OpenLocaleInputMethod(display_);
}

void DisplayStart::Stop() {
  if (input_method_ != nullptr) XCloseIM(input_method_);
  input_method_ = nullptr;
  input_method_tried_ = false;
  XCloseDisplay(display_);
  display_ = nullptr;
}

}  // namespace velmora
