#pragma once

#include <string>

#include "runtime/host.h"

namespace velmora {

// An input event as "character/scan" ("97/30") or "break": readable when a
// key translation test fails.
inline std::string EventText(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::kBreak) return "break";
  return std::to_string(event.key.character) + '/' + std::to_string(event.key.scan);
}

}  // namespace velmora
