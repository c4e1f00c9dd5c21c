/*
 * Reads a whole settings file into memory, or gives nullopt with a reason. Type and size are
 * checked on the open descriptor rather than the path, so the file examined is the very one read.
 * The size is tested twice: by fstat before the buffer is made, and by the bytes that really
 * arrived.
 */
#include "os/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// Returns nullopt itself, so that a failing check can report and leave in one statement.
std::nullopt_t Refuse(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return std::nullopt;
}

// Closes the descriptor on every way out of ReadSettingsFile; a negative one, from a failed open,
// is left alone.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path,
                                            std::size_t limit_bytes, std::string* why) {
  const std::string name = path.string();
  // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return Refuse(why, "cannot read " + name + ": " + std::strerror(errno));
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) {
    return Refuse(why, "cannot read " + name + ": " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) return Refuse(why, name + " is not a regular file");
  const std::string too_large = name + " is larger than " + std::to_string(limit_bytes) + " bytes";
  if (static_cast<std::uintmax_t>(status.st_size) > limit_bytes) return Refuse(why, too_large);
  // One byte more than allowed tells a file that grew since.
  std::string text(limit_bytes + 1, '\0');
  std::size_t filled = 0;
  // A read may give less than asked, so the loop runs until the end of the file or a full buffer.
  // With a limit of 10 the buffer holds 11 bytes: 10 filled pass, 11 are refused.
  while (filled < text.size()) {
    const ssize_t got = read(file.Get(), text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refuse(why, "cannot read " + name + ": " + std::strerror(errno));
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit_bytes) return Refuse(why, too_large);
  text.resize(filled);
  return text;
}

}  // namespace velmora
