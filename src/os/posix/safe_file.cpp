#include "os/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Short, so that a target name up to the file system's limit still has room.
constexpr std::string_view kTemporaryPrefix = ".velmora2-";
constexpr int kRandomLetters = 8;
// A name taken by chance or planted is skipped; this many in a row is an attack.
constexpr int kNameAttempts = 64;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary file for the signal handler, in storage it may read. One write at a time.
std::mutex write_mutex;
std::array<char, 4096> pending_path{};
volatile sig_atomic_t pending_exists = 0;
std::array<struct sigaction, kEndingSignals.size()> previous_actions{};

int SignalSlot(int signal_number) {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal_number) return static_cast<int>(i);
  }
  return -1;
}

// Removes the temporary file, then does what the process would have done without us.
void RemovePendingAndForward(int signal_number, siginfo_t* info, void* context) {
  if (pending_exists != 0) unlink(pending_path.data());
  pending_exists = 0;
  const int slot = SignalSlot(signal_number);
  if (slot < 0) return;
  const struct sigaction& previous = previous_actions[static_cast<std::size_t>(slot)];
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // Delivered again once this handler returns, now ending the process.
    sigaction(signal_number, &previous, nullptr);
    raise(signal_number);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
  }
}

// Holds the ending signals back for its lifetime, so the handler never sees a half-made name.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

// The handler is in place for the object's lifetime, except for signals ignored at start.
class RemovalOnSignals {
 public:
  RemovalOnSignals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], nullptr, &previous_actions[i]);
      installed_[i] = previous_actions[i].sa_handler != SIG_IGN;
      if (!installed_[i]) continue;
      struct sigaction action {};
      action.sa_sigaction = RemovePendingAndForward;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_SIGINFO | (previous_actions[i].sa_flags & SA_RESTART);
      sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
  ~RemovalOnSignals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (installed_[i]) sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
    }
  }
  RemovalOnSignals(const RemovalOnSignals&) = delete;
  RemovalOnSignals& operator=(const RemovalOnSignals&) = delete;

 private:
  std::array<bool, kEndingSignals.size()> installed_{};
};

std::string Reason(const fs::path& target, const char* what, int error) {
  return "cannot write " + target.string() + ": " + what + std::strerror(error);
}

std::string RandomLetters() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 generator = [] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::mt19937_64(device() ^ static_cast<std::uint64_t>(now) ^
                           (static_cast<std::uint64_t>(getpid()) << 32));
  }();
  std::string letters;
  for (int i = 0; i < kRandomLetters; ++i)
    letters.push_back(kLetters[generator() % kLetters.size()]);
  return letters;
}

// "" when nothing stands at the target or a writable regular file does.
std::string CheckTarget(const fs::path& target, const WriteOptions& options) {
  struct stat status {};
  if (lstat(target.c_str(), &status) != 0) {
    return errno == ENOENT ? "" : Reason(target, "", errno);
  }
  if (!S_ISREG(status.st_mode)) return target.string() + " is not a regular file";
  if (!options.replace) return target.string() + " already exists";
  if ((status.st_mode & S_IWUSR) == 0) return target.string() + " is read-only";
  return "";
}

int WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return fsync(descriptor) == 0 ? 0 : errno;
}

// Moves the finished file to the target: over it, or only where nothing stands.
int Publish(const char* temporary, const fs::path& target, bool replace) {
  if (replace) return std::rename(temporary, target.c_str()) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive move: a link fails as well when the name is taken.
  if (link(temporary, target.c_str()) != 0) return errno;
  unlink(temporary);
  return 0;
}

void FlushFolder(const fs::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

std::string WriteFileSafely(const fs::path& target, std::span<const std::uint8_t> bytes,
                            const WriteOptions& options) {
  if (target.filename().empty()) return target.string() + " is not a file name";
  if (std::string problem = CheckTarget(target, options); !problem.empty()) return problem;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  const std::lock_guard lock(write_mutex);
  const RemovalOnSignals removal;
  int descriptor = -1;
  int error = 0;
  {
    const EndingSignalsBlocked blocked;
    for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
      const std::string name =
          (folder / (std::string(kTemporaryPrefix) + RandomLetters())).string();
      if (name.size() >= pending_path.size()) return target.string() + ": the name is too long";
      std::memcpy(pending_path.data(), name.c_str(), name.size() + 1);
      descriptor = open(pending_path.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(options.mode));
      error = errno;
      if (descriptor < 0 && error != EEXIST) break;
    }
    if (descriptor < 0) return Reason(target, "cannot create a file beside it: ", error);
    pending_exists = 1;
  }
  error = WriteAll(descriptor, bytes);
  if (close(descriptor) != 0 && error == 0) error = errno;
  {
    const EndingSignalsBlocked blocked;
    if (pending_exists == 0) return Reason(target, "interrupted: ", EINTR);
    if (error == 0) error = Publish(pending_path.data(), target, options.replace);
    if (error != 0) unlink(pending_path.data());
    pending_exists = 0;
  }
  if (error == EEXIST) return target.string() + " already exists";
  if (error != 0) return Reason(target, "", error);
  FlushFolder(folder);
  return "";
}

}  // namespace velmora
