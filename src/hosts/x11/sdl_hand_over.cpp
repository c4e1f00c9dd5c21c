#include <unistd.h>

#include <cstdlib>
#include <string>

#include "hosts/shared/host_factory.h"

namespace velmora {
namespace {

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0';
}

// The folder of the program's own file, with its final "/"; empty when the
// system does not say.
std::string OwnFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string file(path, static_cast<std::size_t>(length));
  return file.substr(0, file.rfind('/') + 1);
}

}  // namespace

// Debian's SDL brings sound, D-Bus and systemd's libraries into every
// program that links it, so the SDL host is a program of its own, run only
// where no X display is named but a Wayland one is. It is found beside this
// program (a build), then in the installation's libexec folder, both by the
// program's own file, never through PATH.
void HandOverToServingHost(char** argv) {
  if (!Unset("DISPLAY") || Unset("WAYLAND_DISPLAY")) return;
  const std::string folder = OwnFolder();
  if (folder.empty()) return;
  for (const char* program : {"velmora2-sdl", VELMORA_SDL_PROGRAM}) {
    execv((folder + program).c_str(), argv);
  }
}

}  // namespace velmora
