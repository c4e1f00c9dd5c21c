/*
 * Makes the X11 host the one the program runs interactively.
 */
#include "hosts/shared/host_factory.h"

#include "hosts/x11/x11_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<X11Host>();
}

}  // namespace velmora
