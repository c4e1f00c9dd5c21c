#pragma once

#include <span>
#include <string_view>

namespace velmora {

// A compiled catalogue built into the program: its language and its bytes.
struct EmbeddedCatalogue {
  std::string_view language;
  std::span<const unsigned char> bytes;
};

// Every catalogue of po/, for systems without gettext (made at build time).
std::span<const EmbeddedCatalogue> EmbeddedCatalogues();

}  // namespace velmora
