/*
 * Keeps one process-wide pointer to the attached host, which is never deleted here; attaching
 * again replaces it.
 */
#include "platform/host.h"

#include <cassert>

namespace velmora {
namespace {
Host* active_host = nullptr;
}

void AttachHost(Host* host) {
  active_host = host;
}

Host& ActiveHost() {
  assert(active_host != nullptr && "AttachHost must run before the platform is used");
  return *active_host;
}

}  // namespace velmora
