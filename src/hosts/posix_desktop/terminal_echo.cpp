#include "hosts/posix_desktop/terminal_echo.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace velmora {
namespace {

termios saved_settings;
std::atomic<bool> changed{false};
bool handlers_installed = false;

// Signals whose default action ends the process; SIGINT, SIGTERM and SIGHUP
// belong to the host's break handling, which calls RestoreTerminal itself.
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

bool ApplyQuiet() {
  termios quiet = saved_settings;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
  return tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
}

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  // The handler was installed with SA_RESETHAND: this raise ends the process.
  raise(signal_number);
}

void OnStop(int) {
  const int saved_errno = errno;
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Continued: quiet again, and ready for the next stop.
  if (tcgetattr(STDIN_FILENO, &saved_settings) == 0 && ApplyQuiet()) changed = true;
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NODEFER;
  sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

void InstallHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  std::atexit(RestoreTerminal);
  for (const int signal_number : kFatalSignals) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    // A signal ignored by whoever started us stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal_number, &action, nullptr);
  }
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN) {
    stop = {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART | SA_NODEFER;
    sigaction(SIGTSTP, &stop, nullptr);
  }
}

}  // namespace

void QuietControlEcho() {
  if (changed || isatty(STDIN_FILENO) == 0) return;
  if (tcgetattr(STDIN_FILENO, &saved_settings) != 0) return;
  if ((saved_settings.c_lflag & ECHOCTL) == 0) return;
  InstallHandlers();
  if (ApplyQuiet()) changed = true;
}

void RestoreTerminal() {
  if (!changed.exchange(false)) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
}

}  // namespace velmora
