#include "os/tool_io.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "os/signal_handlers.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The signals that end a process from its terminal or a supervisor.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds the ending signals back for its lifetime: what a handler reads is
// never half made.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

void DieOfSignal(int signal_number) {
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

termios saved_terminal;

// A signal while echo is off must not leave the terminal silent.
void RestoreTerminalAndDie(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  DieOfSignal(signal_number);
}

// The temporary file holding the secret, for the signal handler to remove.
std::string temporary_path;
volatile sig_atomic_t temporary_exists = 0;

void RemoveTemporaryAndDie(int signal_number) {
  if (temporary_exists != 0) unlink(temporary_path.c_str());
  DieOfSignal(signal_number);
}

// A private file beside the target, removed on every way out unless renamed
// into place. Its short name leaves room for a target name up to the file
// system's limit.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& directory)
      : handlers_(kEndingSignals, RemoveTemporaryAndDie) {
    const EndingSignalsBlocked blocked;
    temporary_path = (directory / ".velmora2-XXXXXX").string();
    // mkstemp makes the file readable by its owner only from the start.
    descriptor_ = mkstemp(temporary_path.data());
    open_error_ = errno;
    temporary_exists = descriptor_ >= 0 ? 1 : 0;
  }
  ~TemporaryFile() {
    const EndingSignalsBlocked blocked;
    if (descriptor_ >= 0) close(descriptor_);
    if (temporary_exists != 0) unlink(temporary_path.c_str());
    temporary_exists = 0;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Each returns 0 or the errno of its failure.
  int OpenError() const { return descriptor_ >= 0 ? 0 : open_error_; }
  int Write(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return written < 0 ? errno : EIO;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return fsync(descriptor_) == 0 ? 0 : errno;
  }
  int Close() {
    const int result = close(descriptor_);
    descriptor_ = -1;
    return result == 0 ? 0 : errno;
  }
  int RenameTo(const std::string& path) {
    const EndingSignalsBlocked blocked;
    if (std::rename(temporary_path.c_str(), path.c_str()) != 0) return errno;
    temporary_exists = 0;
    return 0;
  }

 private:
  SignalHandlers handlers_;
  int descriptor_ = -1;
  int open_error_ = 0;
};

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
  quiet.c_lflag |= ECHONL;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return std::nullopt;
  std::string line;
  int code = 0;
  while ((code = std::getc(stdin)) != EOF && code != '\n') {
    if (line.size() <= kMaxInputLineBytes + 1) line.push_back(static_cast<char>(code));
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  if (code == EOF && line.empty()) return std::nullopt;
  return line;
}

std::optional<std::string> WriteSecretFile(const std::string& path, const std::string& bytes) {
  const fs::path parent = fs::path(path).parent_path();
  TemporaryFile temporary(parent.empty() ? fs::path(".") : parent);
  int error = temporary.OpenError();
  if (error != 0) return "cannot create a file beside " + path + ": " + std::strerror(error);
  if ((error = temporary.Write(bytes)) == 0 && (error = temporary.Close()) == 0 &&
      (error = temporary.RenameTo(path)) == 0) {
    return std::nullopt;
  }
  return "cannot write " + path + ": " + std::strerror(error);
}

void UseBinaryStdout() {}

}  // namespace velmora
