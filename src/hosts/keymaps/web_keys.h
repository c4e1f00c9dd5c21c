#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/bios_keys.h"
#include "runtime/host.h"

namespace velmora {

// The physical key of a KeyboardEvent.code, US names, as the PC keyboard's
// set-1 make code; nullopt for a code the PC keyboard has no key for.
std::optional<PcKey> PcKeyOfCode(std::string_view code);

// One keydown as the page hands it over.
struct WebKeyDown {
  std::string_view code;  // KeyboardEvent.code: the key's place
  std::string_view key;   // KeyboardEvent.key: the layout's character, or a key name
  KeyModifiers modifiers;
  bool alt_graph = false;  // the layout's third level: a character, not Alt or Ctrl
};

// Turns the page's keydowns into keyboard BIOS strokes. Keys the BIOS table
// translates by their place come from it; the others give the character of
// `key` in code page 437 with the scan code of their place. A dead key gives
// nothing and the character it composes with the next key has scan code 0,
// as no single key typed it. Ctrl+Pause (the Break key) is the break.
class WebKeyTranslator {
 public:
  void Feed(const WebKeyDown& down, std::vector<InputEvent>& events);
  void Reset() { *this = WebKeyTranslator(); }

 private:
  bool composing_ = false;
};

}  // namespace velmora
