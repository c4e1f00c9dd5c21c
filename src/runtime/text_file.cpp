/*
 * Opens a DOS-named file, hands out its lines one by one and closes it, with the stream and the
 * end-mark flag kept in the caller's TextFile. Opening reports trouble as a returned code, so the
 * caller can go on; a failed read or close goes to RunTimeFailure instead. Each open starts from a
 * cleared TextFile.
 */
#include "runtime/text_file.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "os/read_stream.h"
#include "runtime/dir_search.h"
#include "runtime/program_exit.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kEndMark = 26;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;

// Tells a missing file from a missing directory by testing the parent: 2 if that is a directory,
// otherwise 3. A bare name has an empty parent, so the current directory is tested.
int MissingCode(const fs::path& path) {
  std::error_code error;
  const fs::path parent = path.parent_path();
  return fs::is_directory(parent.empty() ? fs::path(".") : parent, error) ? kFileNotFound
                                                                          : kPathNotFound;
}

// Errors without a DOS code of their own end as 5, so the result is nonzero whatever the error
// holds.
int FailureCode(const std::error_code& error, const fs::path& path) {
  if (error == std::errc::no_such_file_or_directory) return MissingCode(path);
  if (error == std::errc::not_a_directory || error == std::errc::filename_too_long) {
    return kPathNotFound;
  }
  if (error == std::errc::too_many_files_open ||
      error == std::errc::too_many_files_open_in_system) {
    return kTooManyOpenFiles;
  }
  return kAccessDenied;
}

int NextChar(TextFile& file) {
  const int code = std::getc(file.stream);
  // EOF alone may be the plain end of the file; only ferror makes it a failure. EIO stands in when
  // errno is 0, so the failure always carries a number.
  if (code == EOF && std::ferror(file.stream)) {
    RunTimeFailure(errno != 0 ? errno : EIO, FailureSite::kTextRead);
  }
  return code;
}

}  // namespace

int OpenTextFile(TextFile& file, const Text& name) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file = TextFile{};
  const fs::path path = HostPath(name.View(), EntryKind::kFile);
  // Only a regular file reads as text: a FIFO or a device could block the
  // open or never end.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return FailureCode(error, path);
  if (!fs::is_regular_file(status)) return kAccessDenied;
  // Cleared so that a failed open cannot report an older error; if errno is still 0 afterwards,
  // FailureCode gives 5.
  errno = 0;
  file.stream = OpenReadStream(path);
  if (file.stream == nullptr)
    return FailureCode(std::error_code(errno, std::generic_category()), path);
  return 0;
}

Text ReadTextLine(TextFile& file) {
  Text line;
  if (file.stream == nullptr || file.at_end_mark) return line;
  for (;;) {
    const int code = NextChar(file);
    if (code == EOF) return line;
    if (code == kEndMark) {
      file.at_end_mark = true;
      return line;
    }
    if (code == kCarriageReturn) {
      // One character of look-ahead: "A", CR, "B" gives "A" and puts "B" back for the next line,
      // while a LF is swallowed.
      const int after = NextChar(file);
      if (after != kLineFeed && after != EOF) std::ungetc(after, file.stream);
      return line;
    }
    line.Append(static_cast<std::uint8_t>(code));
  }
}

void CloseTextFile(TextFile& file) {
  if (file.stream == nullptr) return;
  const int result = std::fclose(file.stream);
  // Reset before the failure is raised, because fclose ends the stream's life even when it fails.
  file = TextFile{};
  if (result != 0) RunTimeFailure(errno, FailureSite::kTextClose);
}

}  // namespace velmora
