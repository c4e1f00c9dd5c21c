/*
 * Picks an X display number for tests by trying a fixed range in order and passing over numbers
 * that show a trace of a server.
 */
#include "support/unused_display.h"

#ifndef _WIN32
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora {
namespace {

constexpr int kFirstDisplay = 35700;
constexpr int kLastDisplay = 35999;

std::string UnixSocketTable() {
  std::ifstream table("/proc/net/unix");
  return {std::istreambuf_iterator<char>(table), {}};
}

}  // namespace

std::string UnusedDisplay(int after) {
  const std::string sockets = UnixSocketTable();
  // With `after` 0 the search starts at 35700, with 35700 at 35701; with 35999 no number is left
  // and the function throws.
  for (int number = std::max(after + 1, kFirstDisplay); number <= kLastDisplay; ++number) {
    const std::string name = std::to_string(number);
    std::error_code ignored;
    // A path that cannot be examined counts as absent.
    if (std::filesystem::exists("/tmp/.X11-unix/X" + name, ignored)) continue;
    if (std::filesystem::exists("/tmp/.X" + name + "-lock", ignored)) continue;
    // The table lists an abstract name with a leading '@', at its line's end.
    if (sockets.find("@/tmp/.X11-unix/X" + name + "\n") != std::string::npos) continue;
    return ":" + name;
  }
  throw std::runtime_error("every display number of the test range is in use");
}

}  // namespace velmora
#endif
