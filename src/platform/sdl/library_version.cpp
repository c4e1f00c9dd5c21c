/*
 * Asks SDL at run time for its version and formats it as major, minor and patch.
 */
#include "platform/library_version.h"

#include <SDL_version.h>

#include <cstdio>

namespace velmora {

Text LinkedSdlVersion() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", linked.major, linked.minor, linked.patch);
  return version;
}

}  // namespace velmora
