/*
 * Reads DOS-style text files line by line over a C stream. OpenTextFile resolves the DOS name
 * through HostPath and returns 0 or a DOS error code, while read and close errors go to
 * RunTimeFailure. A record without a stream is valid everywhere: it reads as empty lines and
 * closes as a no-op.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dir_search.h"
#include "platform/program_exit.h"

namespace velmora {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kEndMark = 26;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ParentDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int OpenFailureCode(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      // ENOENT covers both cases: for "a/b.txt" the code is 2 when "a" is a directory and 3 when
      // it is not.
      return IsDirectory(ParentDirectory(path)) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return kAccessDenied;
  }
}

// Every character of a line passes through here, and a line may be gigabytes
// long, so the stream's own buffer is read without a lock per character.
int NextChar(TextFile& file) {
  const int code = getc_unlocked(file.stream);
  // EOF alone may be the ordinary end, so ferror decides; EIO stands in when errno holds nothing.
  if (code == EOF && ferror(file.stream))
    RunTimeFailure(errno != 0 ? errno : EIO, FailureSite::kTextRead);
  return code;
}

}  // namespace

int OpenTextFile(TextFile& file, const Text& name) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file = TextFile{};
  const std::string path = HostPath(name.View());
  // Non-blocking only for the open itself: a FIFO without a writer would
  // otherwise hang here instead of reading as an empty file.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return OpenFailureCode(errno, path);
  struct stat status {};
  // Opening a directory read-only succeeds on POSIX, so it has to be refused here.
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(descriptor);
    return kAccessDenied;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  std::FILE* stream = flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0
                          ? nullptr
                          : fdopen(descriptor, "r");
  if (stream == nullptr) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(descriptor);
    return OpenFailureCode(error, path);
  }
  file.stream = stream;
  return 0;
}

Text ReadTextLine(TextFile& file) {
  Text line;
  if (file.stream == nullptr || file.at_end_mark) return line;
  for (;;) {
    const int code = NextChar(file);
    if (code == EOF) return line;
    // The mark ends the file even when bytes follow; the flag makes later calls return empty
    // lines.
    if (code == kEndMark) {
      file.at_end_mark = true;
      return line;
    }
    if (code == kCarriageReturn) {
      const int after = NextChar(file);
      // A lone carriage return also ends a line, so the character after it goes back for the next
      // read. A line feed without one before it is kept as text.
      if (after != kLineFeed && after != EOF) ungetc(after, file.stream);
      return line;
    }
    line.Append(static_cast<std::uint8_t>(code));
  }
}

void CloseTextFile(TextFile& file) {
  if (file.stream == nullptr) return;
  const int result = std::fclose(file.stream);
  // Emptied before a failure is reported, so the record no longer holds the closed stream.
  file = TextFile{};
  if (result != 0) RunTimeFailure(errno, FailureSite::kTextClose);
}

}  // namespace velmora
