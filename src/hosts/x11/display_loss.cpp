#include "hosts/x11/display_loss.h"

namespace velmora {
namespace {

bool lost = false;
bool tolerating = false;
bool refused = false;

int OnRequestError(Display*, XErrorEvent*) {
  if (tolerating) {
    refused = true;
  } else {
    lost = true;
  }
  return 0;
}

int OnConnectionError(Display*) {
  lost = true;
  return 0;
}

// Returning, where Xlib's default exits, leaves the connection dead and every
// later call on it a no-op.
void OnConnectionErrorExit(Display*, void*) {
  lost = true;
}

}  // namespace

void WatchDisplay(Display* display) {
  lost = false;
  XSetErrorHandler(OnRequestError);
  XSetIOErrorHandler(OnConnectionError);
  XSetIOErrorExitHandler(display, OnConnectionErrorExit, nullptr);
}

bool DisplayLost() {
  return lost;
}

ToleratedErrors::ToleratedErrors(Display* display) : display_(display) {
  tolerating = true;
  refused = false;
}

ToleratedErrors::~ToleratedErrors() {
  Refused();
  tolerating = false;
}

bool ToleratedErrors::Refused() {
  XSync(display_, False);
  return refused;
}

}  // namespace velmora
