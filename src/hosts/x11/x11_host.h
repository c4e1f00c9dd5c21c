#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/posix_desktop/posix_desktop_host.h"
#include "hosts/posix_desktop/window_commands.h"
#include "hosts/shared/shown_frame.h"
#include "hosts/x11/clipboard_owner.h"
#include "hosts/x11/display_start.h"
#include "hosts/x11/fullscreen_switch.h"
#include "hosts/x11/window_creation.h"
#include "hosts/x11/x_keyboard.h"

namespace velmora {

class PlainPresenter;
class X11Presenter;

// The host for users on X11 desktops: one window through Xlib and MIT-SHM.
// - Keys: characters through the input method (the desktop's layout, AltGr
//   and dead keys apply) in code page 437 with the scan code of their key;
//   the other keys, and keys held with Ctrl or Alt, from the keyboard BIOS
//   table (TranslateXKey). Held keys repeat as the desktop repeats them.
// - Presentation: the frame through kVgaPalette (index 0 in the background
//   colour), enlarged by the largest whole factor that fits, nearest
//   neighbour, centred on black (gfx/scaler.h), into shared-memory images
//   with no round trip per frame (X11Presenter), else through images of the
//   host's own memory (PlainPresenter). Only the changed box is converted
//   and sent; the whole window after an expose or a resize. The window
//   starts at the largest factor that fits the desktop's usable area with
//   its borders, and has the program's icon (window_creation.h); it is
//   made in the console phase's pauses, unmapped, and shown when graphics
//   mode opens.
// - Window keys: Alt+Enter (fullscreen, FullscreenSwitch), Print Screen (a
//   PNG of the frame), Ctrl+Shift+C and Ctrl+Insert (the screen's text to
//   the CLIPBOARD selection, ClipboardOwner) and Ctrl+Alt+R (record the
//   session) never reach the program (WindowCommands).
// - Break, time, console: PosixDesktopHost. The window's display lost (the
//   X server gone, the window destroyed from outside, any X error) is a
//   break too, and the connection is not used again (display_loss.h). No
//   display is one line on standard error.
// - Waiting: one poll() over the X connection, the signals and the wall
//   clock's jumps.
// Made once by main for the whole process: it owns the signal handlers.
class X11Host final : public PosixDesktopHost {
 public:
  X11Host();
  ~X11Host() override;
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Framebuffer& frame, const Box& changed) override;
  void WaitUntilPresented() override;
  BuildInfo Build() override;

 private:
  class CommandTarget;

  // Converts what changed of the frame last presented into the window and
  // sends it; the whole window after an expose or a resize.
  void Draw(const Box& changed);
  void Handle(XEvent& event, std::vector<InputEvent>& events);
  void HandleKeyPress(XKeyEvent& key, std::vector<InputEvent>& events);
  // Handles everything the connection holds, then carries the window's
  // own work on.
  void HandleQueued(std::vector<InputEvent>& events);
  bool WindowShown() const override { return open_; }
  // On the X connection.
  bool WaitOnWindow(std::int64_t left_ms, std::vector<InputEvent>& events) override;
  // The time to make the window, unmapped and so unseen, and everything its
  // first frame needs.
  void UseConsolePause() override;
  bool WindowLost() const override;
  // The window's keyboard, opened at the first wait after the window: by
  // then its first frame is out, and opening the input method where no
  // console pause came before takes longer than showing the frame.
  void OpenKeyboard();
  // The window and its presenter made, not shown, unless made already.
  void PrepareWindow();
  void CloseWindow();

  DisplayStart start_;
  Display* display_ = nullptr;
  Window window_ = 0;  // made, perhaps ahead, not necessarily shown
  Colormap colormap_ = None;
  PreparedWindow prepared_;
  bool open_ = false;  // graphics mode: the window shown
  int width_ = 0;
  int height_ = 0;
  Atom protocols_ = None;
  Atom delete_window_ = None;
  Atom ping_ = None;
  XKeyboard keyboard_;
  bool keyboard_open_ = false;
  ClipboardOwner clipboard_;
  FullscreenSwitch fullscreen_;
  WindowCommands commands_;
  std::unique_ptr<X11Presenter> presenter_;
  std::unique_ptr<PlainPresenter> plain_;
  // What the window shows, kept for redrawing after an expose or a resize.
  ShownFrame shown_;
  bool redraw_ = false;
};

}  // namespace velmora
