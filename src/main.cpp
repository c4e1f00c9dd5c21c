#include <cstdio>

#include "app/driver.h"
#include "app/exit_notice.h"
#include "app/usage.h"
#include "hosts/shared/host_factory.h"
#include "os/console_hold.h"
#include "runtime/embedding.h"

// The program reads no environment: its configuration is velmora2.cfg in the
// current directory. Of its arguments only a first --help or --version means
// anything, and neither starts it.
int main(int argc, char** argv) {
  if (const auto text = velmora::InfoArgumentText(argc, argv)) {
    std::fputs(text->c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  velmora::HandOverToServingHost(argv);
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  const int code = velmora::RunProgram();
  return velmora::HoldConsoleAfterFailure(code, velmora::ExitNotice(code));
}
