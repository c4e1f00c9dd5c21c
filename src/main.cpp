#include "app/driver.h"
#include "hosts/shared/host_factory.h"
#include "runtime/embedding.h"

// The program takes no arguments and reads no environment: its configuration
// is velmora2.cfg in the current directory.
int main() {
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  return velmora::RunProgram();
}
