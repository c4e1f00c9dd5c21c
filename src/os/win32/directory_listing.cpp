#include "os/directory_listing.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kHiddenMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr wchar_t kReplacementCharacter = 0xFFFD;

// The UTF-8 form of a name into `utf8`; false when a surrogate has no
// partner, which no UTF-8 name can stand for. A UTF-16 unit takes at most
// three bytes.
bool ToUtf8(std::wstring_view wide, std::string& utf8) {
  utf8.resize(wide.size() * 3);
  const int size =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                          utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(std::max(size, 0)));
  return size > 0 || wide.empty();
}

wchar_t UpperAscii(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

// A name the system takes for a device in any folder, with any extension:
// "CON", "aux.txt", "COM1", "LPT\u00B9.dat".
bool IsDeviceName(std::wstring_view name) {
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper(base);
  for (wchar_t& c : upper) c = UpperAscii(c);
  static constexpr std::array<std::wstring_view, 6> kDevices = {L"CON", L"PRN",    L"AUX",
                                                                L"NUL", L"CONIN$", L"CONOUT$"};
  for (const std::wstring_view device : kDevices) {
    if (upper == device) return true;
  }
  if (upper.size() != 4 || (upper.compare(0, 3, L"COM") != 0 && upper.compare(0, 3, L"LPT") != 0))
    return false;
  const wchar_t number = upper[3];
  return (number >= L'1' && number <= L'9') || number == 0x00B9 || number == 0x00B2 ||
         number == 0x00B3;
}

// What no path can carry to the entry: the system drops a final dot or
// blank, takes some characters for wildcards or separators, and a device
// name for the device.
bool IsUnreachableName(std::wstring_view name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return true;
  for (const wchar_t c : name) {
    if (c < 32 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return true;
  }
  return IsDeviceName(name);
}

ListedKind KindOfAttributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return ListedKind::kOther;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ListedKind::kDirectory : ListedKind::kFile;
}

// A link or a mount point stands for another entry; other reparse points
// (cloud placeholders, deduplicated files) are the entry itself. Some
// systems leave the tag out of a listing: then it may be a link.
bool IsLink(const WIN32_FIND_DATAW& data) {
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  return data.dwReserved0 == 0 || IsReparseTagNameSurrogate(data.dwReserved0);
}

// The kind of a link's target, or kOther for a dangling link.
ListedKind KindOfTarget(const fs::path& path) {
  const HANDLE target =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return ListedKind::kOther;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(target, &information) != 0 &&
                     GetFileType(target) == FILE_TYPE_DISK;
  CloseHandle(target);
  return known ? KindOfAttributes(information.dwFileAttributes) : ListedKind::kOther;
}

ListedKind KindOfFound(const fs::path& path, const WIN32_FIND_DATAW& data) {
  return IsLink(data) ? KindOfTarget(path) : KindOfAttributes(data.dwFileAttributes);
}

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

HANDLE FindAll(const fs::path& directory, WIN32_FIND_DATAW& data) {
  // The basic information leaves out the generated short name, and a large
  // fetch asks for many entries per call.
  return FindFirstFileExW((directory / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                          nullptr, FIND_FIRST_EX_LARGE_FETCH);
}

}  // namespace

struct DirectoryReader::State {
  fs::path directory;
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool has_data = false;
  std::string name;
};

DirectoryReader::DirectoryReader(const fs::path& directory) : state_(std::make_unique<State>()) {
  state_->directory = directory;
  state_->find = FindAll(directory, state_->data);
  state_->has_data = state_->find != INVALID_HANDLE_VALUE;
}

DirectoryReader::~DirectoryReader() {
  if (state_->find != INVALID_HANDLE_VALUE) FindClose(state_->find);
}

bool DirectoryReader::Next(ListedEntry& entry) {
  State& state = *state_;
  while (state.has_data && IsDotOrDotDot(state.data.cFileName)) {
    state.has_data = FindNextFileW(state.find, &state.data) != 0;
  }
  if (!state.has_data) return false;
  const WIN32_FIND_DATAW& data = state.data;
  const std::wstring_view wide(data.cFileName);
  entry = ListedEntry{};
  const bool converted = ToUtf8(wide, state.name);
  entry.name = state.name;
  entry.hidden = (data.dwFileAttributes & kHiddenMarks) != 0;
  entry.through_link = IsLink(data);
  entry.kind = entry.through_link ? KindOfTarget(state.directory / wide)
                                  : KindOfAttributes(data.dwFileAttributes);
  // A file system that stores bytes may list a name it could not convert
  // with U+FFFD in its place; such a name opens nothing.
  entry.unopenable =
      !converted || IsUnreachableName(wide) ||
      (wide.find(kReplacementCharacter) != std::wstring_view::npos &&
       GetFileAttributesW((state.directory / wide).c_str()) == INVALID_FILE_ATTRIBUTES);
  state.has_data = FindNextFileW(state.find, &state.data) != 0;
  return true;
}

ListedKind KindAt(const fs::path& path) {
  const std::wstring name = path.filename().native();
  if (name.empty() || name == L"." || name == L"..") {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? ListedKind::kOther
                                                 : KindOfAttributes(attributes);
  }
  // Looked up by a search for the one name, which tells the entry's own
  // name; its wildcards and the names no path reaches are nothing here.
  if (IsUnreachableName(name)) return ListedKind::kOther;
  WIN32_FIND_DATAW data{};
  const HANDLE find =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return ListedKind::kOther;
  FindClose(find);
  if (CompareStringOrdinal(data.cFileName, -1, name.c_str(), static_cast<int>(name.size()), TRUE) !=
      CSTR_EQUAL) {
    return ListedKind::kOther;
  }
  return KindOfFound(path, data);
}

std::size_t CountEntries(const fs::path& directory) {
  WIN32_FIND_DATAW data{};
  const HANDLE find = FindAll(directory, data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  do {
    ++count;
  } while (FindNextFileW(find, &data) != 0);
  FindClose(find);
  return count;
}

}  // namespace velmora
