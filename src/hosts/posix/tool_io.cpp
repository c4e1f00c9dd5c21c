/*
 * Reads a line from the terminal with echo off and writes a file by way of a temporary one.
 * ReadHiddenLine saves the terminal's settings in a variable shared with the signal handler, so
 * they must be filled in before the handlers are installed. Both functions report through an
 * optional, but in opposite senses: an empty result means no line was read, yet a file written in
 * full.
 */
#include "hosts/tool_io.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace velmora {
namespace {

termios saved_terminal;

// A signal while echo is off must not leave the terminal silent.
void RestoreTerminalAndDie(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  // With the default action back in place, the raise ends the process by the same signal instead
  // of entering this handler again.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

constexpr int kTerminalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

bool StdinIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

std::optional<std::string> ReadHiddenLine(const char* prompt) {
  std::cerr << prompt << std::flush;
  if (tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return std::nullopt;
  for (const int signal_number : kTerminalSignals)
    std::signal(signal_number, RestoreTerminalAndDie);
  termios quiet = saved_terminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ECHONL still echoes the newline, so later output starts on a new line.
  quiet.c_lflag |= ECHONL;
  std::optional<std::string> line;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0) {
    std::string text;
    if (std::getline(std::cin, text)) line = text;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  }
  for (const int signal_number : kTerminalSignals) std::signal(signal_number, SIG_DFL);
  return line;
}

// mkstemp makes the file readable by its owner only from the start: the
// secret is never readable by others, not even for a moment.
std::optional<std::string> WriteSecretFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return "cannot create " + path + ": " + std::strerror(errno);
  bool done = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(descriptor) == 0;
  int error = errno;
  if (close(descriptor) != 0 && done) {
    done = false;
    error = errno;
  }
  // The rename comes after fsync and close succeeded, so a failed write leaves an existing file at
  // the path untouched.
  if (done && std::rename(temporary.c_str(), path.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (done) return std::nullopt;
  unlink(temporary.c_str());
  return "cannot write " + path + ": " + std::strerror(error);
}

void UseBinaryStdout() {}

}  // namespace velmora
