#include "os/read_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

std::FILE* OpenReadStream(const std::filesystem::path& path) {
  // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  const bool regular = known && S_ISREG(status.st_mode);
  if (known && !regular) errno = EACCES;
  // Blocking again for the reads, which a regular file never holds anyway.
  if (regular && fcntl(descriptor, F_SETFL, O_RDONLY) == 0) {
    if (std::FILE* const stream = fdopen(descriptor, "rb")) return stream;
  }
  const int error = errno;
  close(descriptor);
  errno = error;
  return nullptr;
}

}  // namespace velmora
