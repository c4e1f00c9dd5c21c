#include "runtime/bios_keys.h"

namespace velmora {
namespace {

constexpr KeyStroke kNothing{};

struct Prefix {
  std::string_view text;
  KeyModifiers modifiers;
};
constexpr std::array<Prefix, 3> kPrefixes = {{
    {"Shift+", {.shift = true}},
    {"Ctrl+", {.ctrl = true}},
    {"Alt+", {.alt = true}},
}};

// A prefixed name stands for a stroke of its own: not the plain one, not
// nothing, and with Shift not a character (that is named by itself).
std::optional<KeyStroke> PrefixedKey(std::string_view name) {
  // Only one prefix is taken: "Ctrl+Shift+A" leaves "Shift+A", which is no table entry's name, so
  // the result is nullopt.
  for (const Prefix& prefix : kPrefixes) {
    if (!name.starts_with(prefix.text)) continue;
    const BiosKey* key = FindBiosKey(name.substr(prefix.text.size()));
    if (key == nullptr) return std::nullopt;
    const KeyStroke stroke = StrokeOf(*key, prefix.modifiers);
    // "Ctrl+1" fails here because its stroke is {0, 0}, and "Ctrl+Esc" because it equals plain
    // Esc.
    if (stroke == kNothing || stroke == key->plain) return std::nullopt;
    if (prefix.modifiers.shift && stroke.character != 0) return std::nullopt;
    return stroke;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> BiosStroke(PcKey key, KeyModifiers modifiers) {
  const BiosKey* entry = FindBiosKey(key);
  if (entry == nullptr) return kNothing;
  switch (entry->kind) {
    case BiosKey::Kind::kCommand:
      return StrokeOf(*entry, modifiers);
    case BiosKey::Kind::kCharacter:
      if (modifiers.alt) return entry->alt;
      if (modifiers.ctrl) return entry->ctrl;
      return std::nullopt;
    case BiosKey::Kind::kKeypad:
      // Shift inverts Num Lock: with both on, keypad 7 skips this branch and gives {0, 71}, the
      // same as Home.
      if (modifiers.num_lock != modifiers.shift) {
        if (modifiers.ctrl || modifiers.alt) return kNothing;
        return std::nullopt;
      }
      return modifiers.ctrl ? entry->ctrl : entry->plain;
  }
  return kNothing;
}

std::uint8_t ScanOfAscii(std::uint8_t character) {
  if (character == 0) return 0;
  for (const BiosKey& key : kBiosKeys) {
    if (key.name.empty()) continue;
    if (key.plain.character == character || key.shift.character == character) {
      return key.plain.scan;
    }
  }
  // The other control codes are typed with Ctrl on their letter.
  for (const BiosKey& key : kBiosKeys) {
    // Code 3 matches the C key here and gives 46.
    if (key.kind == BiosKey::Kind::kCharacter && key.ctrl.character == character) {
      return key.ctrl.scan;
    }
  }
  return 0;
}

std::optional<KeyStroke> KeyByName(std::string_view name) {
  // One-byte names must be handled before the table lookup, because the entry named "A" has 'a' as
  // its plain character.
  if (name.size() == 1) {
    const auto character = static_cast<std::uint8_t>(name[0]);
    if (character < 32 || character > 126) return std::nullopt;
    return KeyStroke{character, ScanOfAscii(character)};
  }
  if (const BiosKey* key = FindBiosKey(name)) return key->plain;
  return PrefixedKey(name);
}

std::string NameOfStroke(KeyStroke stroke) {
  const auto same_bytes = [stroke](std::optional<KeyStroke> named) {
    if (!named) return false;
    return stroke.character != 0 ? named->character == stroke.character : *named == stroke;
  };
  if (stroke.character > 32 && stroke.character < 127) {
    return std::string(1, static_cast<char>(stroke.character));
  }
  for (const std::string_view prefix : {"", "Shift+", "Ctrl+", "Alt+"}) {
    for (const BiosKey& key : kBiosKeys) {
      if (key.name.empty() || key.name.size() == 1) continue;
      std::string name = std::string(prefix) + std::string(key.name);
      if (same_bytes(KeyByName(name))) return name;
    }
    for (const BiosKey& key : kBiosKeys) {
      if (key.name.size() != 1) continue;
      std::string name = std::string(prefix) + std::string(key.name);
      if (!prefix.empty() && same_bytes(KeyByName(name))) return name;
    }
  }
  return {};
}

}  // namespace velmora
