/*
 * Supplies the web build's interactive host, a new WebHost.
 */
#include "hosts/shared/host_factory.h"

#include "hosts/web/web_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<WebHost>();
}

}  // namespace velmora
