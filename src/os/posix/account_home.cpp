/*
 * Takes the home directory from the password database entry of the real user ID, not from the
 * environment, and returns an empty path unless it is absolute.
 */
#include "os/account_home.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace velmora {

std::filesystem::path AccountHome() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return {};
  }
  return found->pw_dir;
}

}  // namespace velmora
