/*
 * Asks the attached host on every call and caches nothing.
 */
#include "runtime/build_info.h"

#include "runtime/host.h"

namespace velmora {

BuildInfo HostBuildInfo() {
  return ActiveHost().Build();
}

}  // namespace velmora
