#include "hosts/shared/host_factory.h"

#include "hosts/win32/win32_host.h"

namespace velmora {

std::unique_ptr<Host> MakeInteractiveHost() {
  return std::make_unique<Win32Host>();
}

}  // namespace velmora
