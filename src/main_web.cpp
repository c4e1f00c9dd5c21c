#include <unistd.h>

#include "app/driver.h"
#include "hosts/shared/host_factory.h"
#include "runtime/embedding.h"

// The web page's entry in place of main(): the page starts the program in the
// directory of the files it runs on, and may start it again once it ended.
// Returns the exit code; 3 (path not found) when the directory is missing.
// NOLINTNEXTLINE(readability-identifier-naming): the page calls it by this C name.
extern "C" int velmora_run(const char* directory) {
  if (chdir(directory) != 0) return 3;
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  return velmora::RunProgram();
}
