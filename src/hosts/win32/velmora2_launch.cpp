// velmora2-launch.exe: the Start menu's way in. Runs velmora2.exe in the
// user's data folder, Documents\Velmora II, made on the first start from the
// demo installed beside it, and keeps its console open after a failure.
#include <windows.h>
// After windows.h, whose types they use.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "os/console_hold.h"
#include "os/safe_file.h"
#include "translation/translation.h"
#include "version.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kDataFolderName = L"Velmora II";
constexpr const char* kPressAKey = "stisknete klavesu / press a key";
// The demo's files are small; anything larger is not the installed demo.
constexpr std::uintmax_t kLargestDemoFile = std::uintmax_t{16} * 1024 * 1024;

std::string Utf8(const fs::path& path) {
  const std::u8string bytes = path.u8string();
  return {bytes.begin(), bytes.end()};
}

fs::path KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR folder = nullptr;
  fs::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &folder))) path = folder;
  CoTaskMemFree(folder);
  return path;
}

fs::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size < name.size()) {
      name.resize(size);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

// Copies the demo's regular files (the configuration and ZAZNAMY\*) into
// `folder`, which is new and empty; each file through the safe writer.
std::string CopyDemo(const fs::path& demo, const fs::path& folder) {
  std::error_code error;
  for (fs::recursive_directory_iterator entry(demo, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path target = folder / fs::relative(entry->path(), demo, error);
    if (error) break;
    if (entry->is_directory(error)) {
      if (CreateDirectoryW(target.c_str(), nullptr) == 0) return "cannot make " + Utf8(target);
      continue;
    }
    if (!entry->is_regular_file(error) || entry->file_size(error) > kLargestDemoFile) continue;
    std::ifstream in(entry->path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) return "cannot read " + Utf8(entry->path());
    std::string why = WriteFileSafely(target, bytes, WriteOptions{0600, false});
    if (!why.empty()) return why;
  }
  return error ? "cannot read " + Utf8(demo) + ": " + error.message() : "";
}

// The data folder, made from the demo when there is none: built under a
// temporary name and renamed into place, so a failed or interrupted start
// leaves nothing half made and an existing folder is never touched.
std::string MakeDataFolder(const fs::path& data, const fs::path& demo) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(data, error))) return "";
  if (fs::exists(fs::symlink_status(data, error))) return Utf8(data) + " is not a folder";
  fs::path building = data;
  building += L".new-" + std::to_wstring(GetCurrentProcessId());
  if (CreateDirectoryW(building.c_str(), nullptr) == 0) return "cannot make " + Utf8(building);
  std::string why = CopyDemo(demo, building);
  // Without MOVEFILE_REPLACE_EXISTING: a folder another start made meanwhile
  // stays, and is used.
  if (why.empty() && MoveFileExW(building.c_str(), data.c_str(), 0) != 0) return "";
  fs::remove_all(building, error);
  if (why.empty() && !fs::is_directory(fs::symlink_status(data, error))) {
    why = "cannot rename " + Utf8(building);
  }
  return why;
}

// The catalogue's messages come from the shell launcher, with "%s" in order.
std::string FillPercent(std::string pattern, const std::vector<std::string>& values) {
  std::size_t at = 0;
  for (const std::string& value : values) {
    at = pattern.find("%s", at);
    if (at == std::string::npos) break;
    pattern.replace(at, 2, value);
    at += value.size();
  }
  return pattern;
}

std::string Reason(DWORD code) {
  switch (code) {
    case 1:
      return Tr("velmora2.cfg is missing");
    case 2:
      return Tr("no display could be opened");
    case 203:
      return Tr("out of memory");
    default:
      return Tr("velmora2.cfg could not be read");
  }
}

int Launch() {
  const fs::path program_folder = ProgramFolder();
  const fs::path data = KnownFolder(FOLDERID_Documents) / kDataFolderName;
  if (const std::string why = MakeDataFolder(data, program_folder / L"demo"); !why.empty()) {
    std::cerr << FillPercent(Tr("velmora2-launch: cannot make the data folder %s"), {Utf8(data)})
              << " (" << why << ")\n";
    return HoldConsoleAfterFailure(1, kPressAKey);
  }
  if (SetCurrentDirectoryW(data.c_str()) == 0) {
    std::cerr << "velmora2-launch: cannot enter " << Utf8(data) << '\n';
    return HoldConsoleAfterFailure(1, kPressAKey);
  }
  std::wstring command = L"\"" + (program_folder / L"velmora2.exe").native() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    std::cerr << "velmora2-launch: cannot start velmora2.exe\n";
    return HoldConsoleAfterFailure(1, kPressAKey);
  }
  // The program takes Ctrl+C and a closed console itself, as a break.
  SetConsoleCtrlHandler(nullptr, TRUE);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::string line =
      FillPercent(Tr("Velmora II ended with code %s (%s). Data folder: %s. Press a key to close."),
                  {std::to_string(code), Reason(code), Utf8(data)});
  return HoldConsoleAfterFailure(static_cast<int>(code), line);
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  velmora::StartTranslation();
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "velmora2-launch " << velmora::version::kVersion << '\n';
    return 0;
  }
  if (argc != 1) {
    std::cerr << velmora::Tr("Usage: velmora2-launch") << '\n';
    return 64;
  }
  return velmora::Launch();
}
