#include "app/driver.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"

// The program takes no arguments and reads no environment: its configuration
// is velmora2.cfg in the current directory.
int main() {
  velmora::SdlHost host;
  velmora::AttachHost(&host);
  const int code = velmora::RunProgram();
  velmora::AttachHost(nullptr);
  return code;
}
