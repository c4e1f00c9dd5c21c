// Prints the Windows clipboard's CF_UNICODETEXT as UTF-8, its line ends as
// they are; exit status 1 when the clipboard holds no text. For the tests of
// the window's copy command under wine.
#include <windows.h>

#include <string>

int main() {
  if (OpenClipboard(nullptr) == 0) return 1;
  std::string bytes;
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* text = data == nullptr ? nullptr : static_cast<const wchar_t*>(GlobalLock(data));
  if (text != nullptr) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    bytes.assign(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminating NUL
    GlobalUnlock(data);
  }
  CloseClipboard();
  if (text == nullptr) return 1;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
  return 0;
}
