#include "hosts/shared/host_factory.h"

#include "hosts/sdl/sdl_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<SdlHost>();
}

}  // namespace velmora
