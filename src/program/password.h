#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// The entry field takes this many characters; a longer stored password could
// never be typed.
inline constexpr std::size_t kPasswordCapacity = 22;

// The characters a password may hold, typed or stored: 0-9, A-Z and a-z.
constexpr bool IsAlphanumeric(std::uint8_t code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z');
}

}  // namespace velmora
