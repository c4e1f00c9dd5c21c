/*
 * Runs the game's window on an X display: opens it, draws frames into it and turns X events into
 * input. PrepareWindow may run ahead from UseConsolePause or within OpenDisplay, which then shows
 * the window. Present keeps the frame in shown_, so that Draw can repaint it later without the
 * game. WaitOnWindow sleeps until traffic or the next tick, and HandleQueued then empties the
 * queue, carries on fullscreen switches and commands, and draws if redraw_ is set. A lost display
 * is checked for before requests are made, and WindowLost reports it.
 */
#include "hosts/x11/x11_host.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "build_texts.h"
#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/window_icon.h"
#include "hosts/x11/atom_cache.h"
#include "hosts/x11/display_loss.h"
#include "hosts/x11/plain_presenter.h"
#include "hosts/x11/window_creation.h"
#include "hosts/x11/x11_presenter.h"

namespace velmora {
namespace {

// Property changes are missing here because PrepareFittedWindow adds them itself; OpenKeyboard has
// to add them again.
constexpr long kWindowEvents =
    KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask | FocusChangeMask;

}  // namespace

// The window as the window's commands see it, for one key press.
class X11Host::CommandTarget final : public CommandWindow {
 public:
  // `time` is the server time of the key press, which the clipboard offer passes on; selections
  // are claimed with the time of the event that caused it.
  CommandTarget(X11Host& host, Time time) : host_(host), time_(time) {}
  void SetTitle(const std::string& utf8) override {
    SetWindowTitle(host_.display_, host_.window_, utf8);
  }
  bool SetClipboard(const std::string& utf8) override {
    return host_.clipboard_.Offer(utf8, time_);
  }
  void AskFullscreen(std::int64_t now_ms) override {
    host_.fullscreen_.Ask({host_.display_, host_.window_}, now_ms);
  }

 private:
  X11Host& host_;
  Time time_;
};

X11Host::X11Host() = default;

X11Host::~X11Host() {
  CloseDisplay();
  // CloseDisplay returns early when no window was prepared, so a connection begun ahead is ended
  // here.
  start_.End();
}

void X11Host::PrepareWindow() {
  // A window made ahead is kept, so the call from OpenDisplay cannot make a second one.
  if (window_ != 0 || DisplayLost()) return;
  display_ = start_.Connection();
  prepared_ = PrepareFittedWindow(display_, kWindowEvents);
  window_ = prepared_.window;
  colormap_ = prepared_.colormap;
  // Failures are not told here: OpenDisplay finds the missing window or presenter and reports it.
  if (window_ == 0 || DisplayLost()) return;
  const Box& inside = prepared_.first.inside;
  presenter_ = X11Presenter::Open(display_, window_, inside.Width(), inside.Height());
  // Shared memory first, the slower plain image where it cannot be had.
  if (presenter_ == nullptr) plain_ = PlainPresenter::Open(display_, window_);
}

bool X11Host::OpenDisplay() {
  if (open_) return true;
  const char* reason = nullptr;
  if (window_ != 0) {
    // Made ahead: only what the start held back is left to tell.
    reason = start_.Ready();
  } else {
    // Drawn meanwhile where no pause came before to draw it in.
    std::thread icon([] { WindowIconPixels(); });
    reason = start_.Ready();
    // Joined before the reason is looked at, since destroying a thread still joinable ends the
    // program. The pixels are also ready by the time ShowFittedWindow sets the icon.
    icon.join();
    if (reason == nullptr) PrepareWindow();
  }
  if (reason != nullptr) {
    ReportNoDisplay(reason);
    return false;
  }
  if (DisplayLost() || (presenter_ == nullptr && plain_ == nullptr)) {
    // The loss is looked at first, because it can also be what left the window or the presenters
    // missing.
    ReportNoDisplay(DisplayLost()  ? "the display was lost"
                    : window_ == 0 ? "no window: no visual of true colour"
                                   : "unsupported window: no pixels of 2 or 4 bytes");
    CloseDisplay();
    return false;
  }
  const CreatedWindow created = ShowFittedWindow(display_, prepared_, kWindowTitle);
  open_ = true;
  width_ = created.width;
  height_ = created.height;
  // The keyboard is opened by the first WaitOnWindow, so that the first frame need not wait for an
  // input method.
  keyboard_open_ = false;
  clipboard_.Open(display_, window_);
  protocols_ = AtomOf(display_, WindowAtom::kWmProtocols);
  delete_window_ = AtomOf(display_, WindowAtom::kWmDeleteWindow);
  ping_ = AtomOf(display_, WindowAtom::kNetWmPing);
  shown_.pixels.fill(0);
  shown_.background = 0;
  // Drawn whole at the first presentation, which follows at once: a black
  // frame before it would only delay it.
  redraw_ = true;
  commands_.Open();
  // Reset before asking: the other way round it would forget the switch asked for on the next
  // line.
  fullscreen_.Reset();
  if (!created.fits) fullscreen_.Ask({display_, window_}, SteadyMs());
  return true;
}

void X11Host::CloseWindow() {
  // The presenters go before the window they draw in; PlainPresenter's destructor still uses the
  // display.
  presenter_.reset();
  plain_.reset();
  keyboard_.Close();
  keyboard_open_ = false;
  // After a loss nothing more is asked of the server.
  if (window_ != 0 && !DisplayLost()) {
    XDestroyWindow(display_, window_);
    if (colormap_ != None) XFreeColormap(display_, colormap_);
    XFlush(display_);
  }
  window_ = 0;
  colormap_ = None;
  prepared_ = {};
  open_ = false;
}

void X11Host::CloseDisplay() {
  if (display_ == nullptr) return;
  commands_.EndRecording();
  // CloseWindow still sends requests, so the connection is ended after it.
  CloseWindow();
  start_.End();
  display_ = nullptr;
}

void X11Host::Present(const Framebuffer& frame, const Box& changed) {
  if (!open_ || DisplayLost()) return;
  // Kept for repaints that come without a new frame, such as after an Expose.
  shown_.Take(frame, changed);
  Draw(changed);
}

void X11Host::WaitUntilPresented() {
  // The server answers a round trip only after every request before it.
  if (open_ && !DisplayLost()) XSync(display_, False);
}

void X11Host::Draw(const Box& changed) {
  const FrameImage image = shown_.Image();
  if (presenter_ != nullptr) {
    if (presenter_->Present(image, changed, redraw_, width_, height_)) {
      redraw_ = false;
      return;
    }
    // No shared image of the new size: the host's own memory from now on.
    presenter_.reset();
    plain_ = PlainPresenter::Open(display_, window_);
    // The plain image may already have the window's size, so Present would see no change and draw
    // the box alone into a blank image.
    redraw_ = true;
  }
  if (plain_ != nullptr) plain_->Present(image, changed, redraw_, width_, height_);
  redraw_ = false;
}

void X11Host::HandleKeyPress(XKeyEvent& key, std::vector<InputEvent>& events) {
  // Asked before Pressed is told of the key, so that the answer is about the state before this
  // press.
  const bool fresh = keyboard_.Fresh(key);
  keyboard_.Pressed(key);
  const XKeyPress press = keyboard_.Read(key);
  // Input methods deliver composed text as a press with keycode 0; no key stands behind it, so it
  // is text and not a command.
  const HostCommand command = press.keycode != 0 ? XHostCommand(press) : HostCommand::kNone;
  if (command == HostCommand::kNone) {
    TranslateXKey(press, events);
    return;
  }
  CommandTarget target(*this, key.time);
  commands_.Take(command, fresh, target, shown_, SteadyMs());
}

void X11Host::Handle(XEvent& event, std::vector<InputEvent>& events) {
  // The input method's own: a dead key, a composition under way.
  if (XFilterEvent(&event, None) == True) {
    // The key is down all the same, and its release may come unfiltered.
    if (event.type == KeyPress) keyboard_.Pressed(event.xkey);
    return;
  }
  if (clipboard_.Handle(event)) return;
  switch (event.type) {
    case KeyPress:
      HandleKeyPress(event.xkey, events);
      break;
    case KeyRelease:
      keyboard_.Released(event.xkey);
      break;
    case Expose:
      // Only noted: several exposures in one batch end in a single drawing in HandleQueued.
      redraw_ = true;
      break;
    case ConfigureNotify:
      // A mere move changes nothing in the picture, so it asks for no redraw.
      if (event.xconfigure.window == window_ &&
          (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        redraw_ = true;
      }
      break;
    case FocusIn:
    case FocusOut:
      keyboard_.Focus(event.type == FocusIn);
      break;
    case MappingNotify:
      keyboard_.MappingChanged(event.xmapping);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) AppendBreak(events);
      break;
    case ClientMessage:
      if (event.xclient.message_type != protocols_) break;
      if (static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
        AppendBreak(events);
      } else if (static_cast<Atom>(event.xclient.data.l[0]) == ping_) {
        XEvent pong = event;
        // The ping goes back as it came, but addressed to the root window, where the window
        // manager listens for it.
        pong.xclient.window = DefaultRootWindow(display_);
        XSendEvent(display_, pong.xclient.window, False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &pong);
      }
      break;
    default:
      break;
  }
}

void X11Host::HandleQueued(std::vector<InputEvent>& events) {
  // XNextEvent would block on an empty queue, so XPending is asked each time. The loss is checked
  // again too, as handling an event can bring it to light.
  while (!DisplayLost() && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Handle(event, events);
  }
  if (DisplayLost()) return;
  const std::int64_t now = SteadyMs();
  fullscreen_.Tick({display_, window_}, now);
  // No key press lies behind a tick, so there is no event time to give.
  CommandTarget target(*this, CurrentTime);
  commands_.Tick(target, now);
  // A window on its way to another size is drawn once it has it.
  if (redraw_ && !fullscreen_.Busy()) Draw(Box{});
  XFlush(display_);
}

bool X11Host::WindowLost() const {
  return open_ && DisplayLost();
}

void X11Host::OpenKeyboard() {
  start_.OpenInputMethod();
  keyboard_.Open(display_, start_.InputMethod(), window_);
  if (keyboard_.FilterEvents() != 0) {
    // XSelectInput replaces the whole mask, so the events selected at creation are listed again
    // beside the input method's.
    XSelectInput(display_, window_, kWindowEvents | PropertyChangeMask | keyboard_.FilterEvents());
  }
  keyboard_open_ = true;
}

bool X11Host::WaitOnWindow(std::int64_t left_ms, std::vector<InputEvent>& events) {
  // Keys wait in the connection meanwhile; the first frame did not.
  if (!keyboard_open_) OpenKeyboard();
  const std::int64_t now = SteadyMs();
  // The sleep must not outlast the next tick of the fullscreen switch or of the commands, as no
  // event may come to wake it.
  const std::int64_t timeout_ms =
      LeftUntil(LeftUntil(left_ms, fullscreen_.NextTickMs(), now), commands_.NextTickMs(), now);
  // A round trip (a present's wait, a property read) may have read events
  // off the socket into Xlib's queue, where poll() cannot see them.
  bool clock_set = false;
  if (QLength(display_) == 0) {
    const WakeSources::Woken woken =
        Wake().Wait(ConnectionNumber(display_), static_cast<int>(timeout_ms));
    clock_set = woken.clock_set;
  }
  // Also after a wait that merely timed out: the ticks in there are what it was shortened for.
  HandleQueued(events);
  return clock_set;
}

void X11Host::UseConsolePause() {
  start_.BeginAhead();
  // Called for its effect: the icon is drawn during the pause, and SetIcon finds it ready.
  WindowIconPixels();
  // Without a connection nothing is reported yet; OpenDisplay gets the reason from start_.
  if (start_.Connection() != nullptr) PrepareWindow();
}

BuildInfo X11Host::Build() {
  return {build_texts::kCompiler, build_texts::kLibrary};
}

}  // namespace velmora
