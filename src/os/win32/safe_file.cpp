/*
 * Writes a file by filling a randomly named temporary one in the target's folder and renaming it
 * to the target once its bytes are flushed, so a write that fails halfway leaves the target as it
 * was. WriteFileSafely answers with a message, empty on success. Writes run one at a time under
 * write_mutex. The console handler learns from pending_path which file to delete; it takes
 * pending_mutex alone, while a write takes write_mutex first and pending_mutex inside it.
 */
#include "os/safe_file.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <random>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::wstring_view kTemporaryPrefix = L".velmora2-";
constexpr int kRandomLetters = 8;
// A name taken by chance or planted is skipped; this many in a row is an attack.
constexpr int kNameAttempts = 64;
// WriteFile takes a DWORD count; smaller pieces keep a slow disk answering.
constexpr std::size_t kPieceBytes = 1 << 20;

// The temporary file for the console handler, which runs on a thread of its own.
std::mutex write_mutex;
std::mutex pending_mutex;
// Empty when no temporary file is pending; a write that finds it empty after setting it knows the
// handler has run.
std::wstring pending_path;

// Ctrl+C, a closed console or a logoff: the file goes, then the default handling ends us.
BOOL WINAPI RemovePending(DWORD) {
  const std::lock_guard lock(pending_mutex);
  if (!pending_path.empty()) DeleteFileW(pending_path.c_str());
  pending_path.clear();
  return FALSE;
}

// Keeps the handler registered for the span of one write. WriteFileSafely declares it after the
// write_mutex lock, so it is unregistered before the next write can start.
class RemovalOnConsoleEvents {
 public:
  RemovalOnConsoleEvents() { SetConsoleCtrlHandler(RemovePending, TRUE); }
  ~RemovalOnConsoleEvents() { SetConsoleCtrlHandler(RemovePending, FALSE); }
  RemovalOnConsoleEvents(const RemovalOnConsoleEvents&) = delete;
  RemovalOnConsoleEvents& operator=(const RemovalOnConsoleEvents&) = delete;
};

// Takes the system's message up to its line end, with '?' for each UTF-16 unit beyond ASCII. Where
// there is no message, code 5 becomes "error 5".
std::string ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  for (const wchar_t* c = message; c != nullptr && *c != L'\0' && *c != L'\r'; ++c) {
    text.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  }
  // FormatMessageW allocated the buffer; after a failure the pointer is still null, which
  // LocalFree accepts.
  LocalFree(message);
  return text.empty() ? "error " + std::to_string(error) : text;
}

std::string Shown(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

std::string Reason(const fs::path& target, const char* what, DWORD error) {
  return "cannot write " + Shown(target) + ": " + what + ErrorText(error);
}

// Eight letters out of 36 make about 2.8 trillion names. The generator is seeded on the first call
// and has no lock of its own: the caller holds write_mutex.
std::wstring RandomLetters() {
  static constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator = [] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::mt19937_64(device() ^ static_cast<std::uint64_t>(now) ^
                           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32));
  }();
  std::wstring letters;
  for (int i = 0; i < kRandomLetters; ++i)
    letters.push_back(kLetters[generator() % kLetters.size()]);
  return letters;
}

// "" when nothing stands at the target or a writable file on a disk does.
std::string CheckTarget(const fs::path& target, const WriteOptions& options) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? ""
               : Reason(target, "", error);
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return Shown(target) + " is not a regular file";
  }
  // A device name (NUL, CON, ...) answers with attributes too.
  const HANDLE file =
      CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // If the open fails, the attributes alone decide.
  if (file != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK) return Shown(target) + " is not a regular file";
  }
  // This is just the early answer: a file that appears after this check is caught by the move,
  // which replaces nothing unless options.replace is set.
  if (!options.replace) return Shown(target) + " already exists";
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Shown(target) + " is read-only";
  return "";
}

// Returns ERROR_SUCCESS once all bytes are written and flushed. If each call takes its whole
// piece, 2.5 MiB goes out as 1, 1 and 0.5 MiB.
DWORD WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kPieceBytes));
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), piece, &written, nullptr) == 0) return GetLastError();
    // A call that succeeds without writing anything would otherwise repeat forever.
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes = bytes.subspan(written);
  }
  return FlushFileBuffers(file) != 0 ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::string WriteFileSafely(const fs::path& target, std::span<const std::uint8_t> bytes,
                            const WriteOptions& options) {
  if (target.filename().empty()) return Shown(target) + " is not a file name";
  if (std::string problem = CheckTarget(target, options); !problem.empty()) return problem;
  // A bare "a.txt" has no parent path, so "." stands in. Staying in the target's folder also keeps
  // the move on one volume, which it needs as MOVEFILE_COPY_ALLOWED is not set.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  const std::lock_guard lock(write_mutex);
  const RemovalOnConsoleEvents removal;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_SUCCESS;
  std::wstring temporary;
  for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = (folder / (std::wstring(kTemporaryPrefix) + RandomLetters())).wstring();
    // CREATE_NEW never opens what stands at the name, link or not.
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    // Just a name already taken is worth another try; a missing folder or denied access would fail
    // the same way each time.
    if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS &&
        error != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (file == INVALID_HANDLE_VALUE)
    return Reason(target, "cannot create a file beside it: ", error);
  {
    const std::lock_guard pending(pending_mutex);
    pending_path = temporary;
  }
  // The handle shares deletion, so the handler can remove the file even while it is being written.
  error = WriteAll(file, bytes);
  CloseHandle(file);
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (options.replace ? MOVEFILE_REPLACE_EXISTING : 0);
  // Held until the function returns, so the handler deletes the file either before the move or not
  // at all.
  const std::lock_guard pending(pending_mutex);
  if (pending_path.empty()) return Reason(target, "interrupted: ", ERROR_OPERATION_ABORTED);
  if (error == ERROR_SUCCESS && MoveFileExW(temporary.c_str(), target.c_str(), flags) == 0) {
    error = GetLastError();
  }
  // Reached with an error from the write or from the move; in both cases the temporary file is
  // still there.
  if (error != ERROR_SUCCESS) DeleteFileW(temporary.c_str());
  pending_path.clear();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
    return Shown(target) + " already exists";
  }
  return error == ERROR_SUCCESS ? "" : Reason(target, "", error);
}

}  // namespace velmora
