#include "hosts/shared/host_factory.h"

#include "hosts/win32/win32_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<Win32Host>();
}

// It serves whatever display it finds.
void HandOverToServingHost(char**) {}

}  // namespace velmora
