#include "app/driver.h"
#include "app/exit_notice.h"
#include "hosts/shared/host_factory.h"
#include "os/console_hold.h"
#include "runtime/embedding.h"

// The program takes no arguments and reads no environment: its configuration
// is velmora2.cfg in the current directory.
int main() {
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  const int code = velmora::RunProgram();
  return velmora::HoldConsoleAfterFailure(code, velmora::ExitNotice(code));
}
