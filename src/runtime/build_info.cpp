#include "platform/build_info.h"

#include "platform/host.h"

namespace velmora {

BuildInfo HostBuildInfo() {
  return ActiveHost().Build();
}

}  // namespace velmora
