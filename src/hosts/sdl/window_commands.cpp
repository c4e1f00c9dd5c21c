/*
 * Carries out the window's own key commands and keeps the notices shown in its title. See notes
 * from the raw X11 message whether a press is new, Take uses that for the SDL key event that
 * follows and runs the command, and Tick does what is left for later at the time NextTickMs gives.
 * The caller must pass milliseconds of one clock to all of them, as notice_until_ms_ is compared
 * with a later now_ms.
 */
#include "hosts/sdl/window_commands.h"

#include <SDL_syswm.h>

#include <string>

#include "gfx/screen_text.h"
#include "hosts/shared/local_time.h"
#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/window_actions.h"
#include "hosts/shared/window_keys.h"

namespace velmora {
namespace {

// By the key's place, or by its symbol where the X server has the key at a
// place of its own (a virtual keyboard, a remapped key).
PcKey PcKeyOfCommand(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_RETURN2 ||
      key.sym == SDLK_RETURN) {
    return {kEnterCode, false};
  }
  if (key.scancode == SDL_SCANCODE_KP_ENTER || key.sym == SDLK_KP_ENTER) return {kEnterCode, true};
  if (key.scancode == SDL_SCANCODE_PRINTSCREEN || key.sym == SDLK_PRINTSCREEN) {
    return kPrintScreenKey;
  }
  if (key.scancode == SDL_SCANCODE_INSERT || key.sym == SDLK_INSERT) return {kInsertCode, true};
  if (key.scancode == SDL_SCANCODE_KP_0) return {kInsertCode, false};
  // The letters by what the layout types there, else by their place.
  if (key.sym == SDLK_c || (key.scancode == SDL_SCANCODE_C && key.sym > 0x7F)) {
    return {kLetterCCode, false};
  }
  if (key.sym == SDLK_r || (key.scancode == SDL_SCANCODE_R && key.sym > 0x7F)) {
    return {kLetterRCode, false};
  }
  return {};
}

}  // namespace

void WindowCommands::See(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return;
  const unsigned code = event.xkey.keycode % 256;
  if (event.type == KeyPress) {
    // A press of a key already marked down is a repeat, so it is not fresh; the release clears the
    // mark.
    fresh_press_ = !down_[code];
    down_[code] = true;
  } else {
    down_[code] = false;
  }
}

bool WindowCommands::Take(const SDL_KeyboardEvent& key, SDL_Window* window,
                          std::span<const std::uint8_t> shown, std::span<const DrawnGlyph> glyphs,
                          std::uint8_t background, std::int64_t now_ms) {
  // Outside X11 no message sets fresh_press_, and SDL's repeat flag decides. The reset comes
  // before the command test, so one key's answer does not carry over to the next key.
  const bool fresh = fresh_press_.value_or(key.repeat == 0);
  fresh_press_.reset();
  const KeyModifiers modifiers{(key.keysym.mod & KMOD_SHIFT) != 0,
                               (key.keysym.mod & KMOD_CTRL) != 0, (key.keysym.mod & KMOD_ALT) != 0,
                               (key.keysym.mod & KMOD_NUM) != 0};
  const HostCommand command = HostCommandOf(PcKeyOfCommand(key.keysym), modifiers);
  if (command == HostCommand::kNone) return false;
  // A held key repeats; one switch or one file a press.
  if (!fresh) return true;
  if (command == HostCommand::kToggleFullscreen) {
    fullscreen_.Ask(window, now_ms);
  } else if (command == HostCommand::kCopyText) {
    const std::string text = PlainText(ReadScreenText(shown, glyphs));
    ShowNotice(window, CopyNotice(SDL_SetClipboardText(text.c_str()) == 0), now_ms);
  } else if (command == HostCommand::kRecordSession) {
    const std::string title = actions_.ToggleRecording(UserPicturesFolder(), PosixLocalTime());
    // A running recording keeps its title until something replaces it; otherwise the text is a
    // notice that times out.
    if (actions_.Recording()) {
      SDL_SetWindowTitle(window, title.c_str());
    } else {
      ShowNotice(window, title, now_ms);
    }
  } else {
    SaveScreenshot(window, shown, background, now_ms);
  }
  return true;
}

void WindowCommands::EndRecording() {
  actions_.EndRecording(UserPicturesFolder());
}

void WindowCommands::ShowNotice(SDL_Window* window, const std::string& notice,
                                std::int64_t now_ms) {
  SDL_SetWindowTitle(window, notice.c_str());
  // A second notice replaces the first and starts the time anew.
  notice_until_ms_ = now_ms + kScreenshotNoticeMs;
  notice_shown_ = true;
}

void WindowCommands::SaveScreenshot(SDL_Window* window, std::span<const std::uint8_t> shown,
                                    std::uint8_t background, std::int64_t now_ms) {
  ShowNotice(window, actions_.Screenshot(UserPicturesFolder(), PosixLocalTime(), shown, background),
             now_ms);
}

void WindowCommands::Open(SDL_Window* window, bool fits, std::int64_t now_ms) {
  fullscreen_.Reset();
  notice_shown_ = false;
  // Without a fit the window asks for fullscreen through the same call as the key command.
  if (!fits) fullscreen_.Ask(window, now_ms);
}

std::optional<std::int64_t> WindowCommands::NextTickMs() const {
  std::optional<std::int64_t> next = fullscreen_.NextTickMs();
  // With a fullscreen step due at 500 and the notice ending at 300, 300 is returned; an empty
  // result means nothing is due.
  if (notice_shown_ && (!next || notice_until_ms_ < *next)) next = notice_until_ms_;
  return next;
}

void WindowCommands::Tick(SDL_Window* window, std::int64_t now_ms) {
  fullscreen_.Tick(window, now_ms);
  // At exactly notice_until_ms_ the title is put back, so a wait that ends on the time from
  // NextTickMs leaves no notice due behind it.
  if (!notice_shown_ || now_ms < notice_until_ms_) return;
  SDL_SetWindowTitle(window, actions_.Title());
  notice_shown_ = false;
}

}  // namespace velmora
