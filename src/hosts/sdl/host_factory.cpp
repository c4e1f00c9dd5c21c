#include "hosts/shared/host_factory.h"

#include "hosts/sdl/sdl_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<SdlHost>();
}

// It serves whatever display it finds.
void HandOverToServingHost(char**) {}

}  // namespace velmora
