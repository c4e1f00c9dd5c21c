#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runtime/embedding.h"

namespace velmora {

PlatformState& Platform() {
  static PlatformState state;
  return state;
}

void ResetPlatform() noexcept {
  PlatformState& state = Platform();
  Host* const host = state.host;
  // Made again where it is: a fresh state assigned would first be made on
  // the stack, whose pages the frame's 300 KB then hold for good.
  std::destroy_at(&state);
  std::construct_at(&state);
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
