/*
 * Hands the window's text to other X programs on request. Offer keeps the text and claims the
 * selection; Handle, given the window's events, leads each request to Answer, which writes into a
 * property of the asking window and then notifies it. Open must run first, as it sets the
 * connection and atoms the others use.
 */
#include "hosts/x11/clipboard_owner.h"

#include <X11/Xatom.h>

#include <array>

#include "hosts/x11/atom_cache.h"
#include "hosts/x11/display_loss.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

std::string Latin1Of(const std::string& utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  const char* at = utf8.c_str();
  while (*at != '\0') {
    const char32_t code_point = NextCodePoint(at);
    // U+00E9 becomes the single byte 0xE9, while U+20AC lies above 0xFF and becomes "?".
    latin1.push_back(code_point <= 0xFF ? static_cast<char>(code_point) : '?');
  }
  return latin1;
}

}  // namespace

void ClipboardOwner::Open(Display* display, Window window) {
  display_ = display;
  window_ = window;
  clipboard_ = AtomOf(display, WindowAtom::kClipboard);
  targets_ = AtomOf(display, WindowAtom::kTargets);
  utf8_string_ = AtomOf(display, WindowAtom::kUtf8String);
  text_.clear();
  owned_ = false;
}

bool ClipboardOwner::Offer(const std::string& utf8, Time time) {
  text_ = utf8;
  XSetSelectionOwner(display_, clipboard_, window_, time);
  // The server ignores a claim older than the selection's last change and sends no error, so only
  // asking back shows who owns it.
  owned_ = XGetSelectionOwner(display_, clipboard_) == window_;
  return owned_;
}

bool ClipboardOwner::Handle(const XEvent& event) {
  if (event.type == SelectionClear && event.xselectionclear.selection == clipboard_) {
    owned_ = false;
    text_.clear();
    return true;
  }
  if (event.type != SelectionRequest) return false;
  Answer(event.xselectionrequest);
  return true;
}

void ClipboardOwner::Answer(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Clients before ICCCM 2 name no property: the target is the property.
  const Atom property = request.property != None ? request.property : request.target;
  // None tells the asker it was refused; it stays for an unknown target or a selection not owned.
  reply.property = None;
  // The asking window may be gone by now: its refusal is no lost display.
  const ToleratedErrors tolerated(display_);
  if (owned_ && request.selection == clipboard_ && request.owner == window_) {
    if (request.target == targets_) {
      const std::array<Atom, 3> offered = {targets_, utf8_string_, XA_STRING};
      // Xlib takes 32-bit format data as an array of C longs, which Atom matches, so the array
      // goes in unconverted.
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()),
                      static_cast<int>(offered.size()));
      reply.property = property;
    } else if (request.target == utf8_string_ || request.target == XA_STRING) {
      const std::string bytes = request.target == XA_STRING ? Latin1Of(text_) : text_;
      XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
      reply.property = property;
    }
  }
  XEvent sent{};
  sent.xselection = reply;
  // Sent last and also after a refusal, since the asker waits for this event before it reads the
  // property.
  XSendEvent(display_, request.requestor, False, NoEventMask, &sent);
}

}  // namespace velmora
