/*
 * Reads a line from the terminal without showing it. ReadHiddenLine first saves the terminal
 * settings, then installs the handlers and only then turns the echo off, so a handler that runs
 * finds valid settings to put back.
 */
#include "os/tool_io.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>

#include "os/signal_handlers.h"

namespace velmora {
namespace {

// The signals that end a process from its terminal or a supervisor.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The default action comes first, so that the raised signal ends the process and its parent sees
// which signal did.
void DieOfSignal(int signal_number) {
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// At namespace scope because the handler receives nothing but the signal number.
termios saved_terminal;

// A signal while echo is off must not leave the terminal silent.
void RestoreTerminalAndDie(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  DieOfSignal(signal_number);
}

}  // namespace

bool StdinIsTerminal() {
  return isatty(STDIN_FILENO) != 0;
}

std::optional<std::string> ReadHiddenLine(const char* prompt) {
  std::cerr << prompt << std::flush;
  if (tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return std::nullopt;
  const SignalHandlers handlers(kEndingSignals, RestoreTerminalAndDie);
  termios quiet = saved_terminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ECHONL still echoes the newline, so later output starts on a fresh line.
  quiet.c_lflag |= ECHONL;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return std::nullopt;
  std::string line;
  int code = 0;
  while ((code = std::getc(stdin)) != EOF && code != '\n') {
    // Bytes beyond 258 are read but dropped, so the rest of an overlong line is not left for the
    // next read.
    if (line.size() <= kMaxInputLineBytes + 1) line.push_back(static_cast<char>(code));
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  if (code == EOF && line.empty()) return std::nullopt;
  return line;
}

void UseBinaryStdout() {}

}  // namespace velmora
