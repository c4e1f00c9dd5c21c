#include <cstdio>
#include <cstdlib>

#include "runtime/embedding.h"

namespace velmora {

PlatformState& Platform() {
  static PlatformState state;
  return state;
}

void ResetPlatform() {
  PlatformState& state = Platform();
  state.graph.screen.Reset();
  state.graph.result = 0;
  state.graph.open = false;
  state.graph.presented_pixels.clear();
  state.graph.presented_background = 0;
  state.keyboard.queue.clear();
  state.keyboard.break_pending = false;
  state.dos_error = 0;
  state.search_cache = SearchCache{};
}

Host& ActiveHost() {
  Host* host = Platform().host;
  if (host == nullptr) {
    // A programming error in a tool or test, in every build: carrying on would
    // dereference null.
    std::fputs("velmora: no host attached (a HostAttachment must exist)\n", stderr);
    std::abort();
  }
  return *host;
}

}  // namespace velmora
