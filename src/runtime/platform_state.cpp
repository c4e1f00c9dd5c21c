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
  Host* const host = state.host;
  state = PlatformState{};
  state.host = host;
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
