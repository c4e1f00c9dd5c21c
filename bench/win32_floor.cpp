// The least a window on Windows can cost, for the Windows benchmark's
// ratios: a bare Win32 program whose window's inside is the frame at scale 2,
// one 32-bit bitmap of that size ready in memory, measured on the same
// desktop in the same run as the program.
//
//   win32_floor present FRAMES
//     prints the median, mean and 95th percentile of copying the whole
//     bitmap to the window, then the same for the clock's box, in
//     milliseconds. Each copy is timed as the program's Present is
//     (bench/win32_present_bench.cpp): the copy flushed (GdiFlush), then the
//     message queue emptied, which is where wine puts the window's surface
//     to the X server. Wine does not wait for the server's answer, and no
//     Win32 call does: the frame sent is as far as either side can wait.
//   win32_floor idle
//     the window, its clock's box copied once a second until it is closed
//     or ended: the floor of the program's idle CPU.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kScale = 2;
constexpr int kWidth = 640 * kScale;
constexpr int kHeight = 480 * kScale;
// The clock's box of the frame (program/layout.h), at scale 2.
constexpr RECT kClock{550 * kScale, 11 * kScale, 629 * kScale, 26 * kScale};
constexpr UINT_PTR kSecondTimer = 1;

struct Floor {
  HWND window = nullptr;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
};

// The one window, which the window procedure reaches too.
Floor& TheFloor() {
  static Floor floor;
  return floor;
}

void Copy(HDC dc, const RECT& rect) {
  BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TheFloor().memory,
         rect.left, rect.top, SRCCOPY);
  GdiFlush();
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      Copy(dc, RECT{0, 0, kWidth, kHeight});
      EndPaint(window, &paint);
      return 0;
    }
    case WM_TIMER: {
      const HDC dc = GetDC(window);
      Copy(dc, kClock);
      ReleaseDC(window, dc);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool Open(Floor& floor) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = L"win32_floor";
  if (RegisterClassW(&window_class) == 0) return false;
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT outside{0, 0, kWidth, kHeight};
  AdjustWindowRect(&outside, style, FALSE);
  floor.window = CreateWindowW(L"win32_floor", L"win32_floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                               outside.right - outside.left, outside.bottom - outside.top, nullptr,
                               nullptr, instance, nullptr);
  if (floor.window == nullptr) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  floor.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (floor.bitmap == nullptr) return false;
  // A picture that differs from row to row, as a frame does.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[y * kWidth + x] = ((x / 16 + y / 16) % 2 != 0) ? 0x00AAAAAAU : 0x000000AAU;
    }
  }
  floor.memory = CreateCompatibleDC(nullptr);
  SelectObject(floor.memory, floor.bitmap);
  ShowWindow(floor.window, SW_SHOW);
  UpdateWindow(floor.window);
  return true;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageW(&message);
}

void TimeCopies(const RECT& rect, int frames) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times_ms;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    const HDC dc = GetDC(TheFloor().window);
    Copy(dc, rect);
    ReleaseDC(TheFloor().window, dc);
    Pump();
    times_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times_ms.begin(), times_ms.end());
  double total_ms = 0;
  for (const double ms : times_ms) total_ms += ms;
  std::printf("%.4f %.4f %.4f ", times_ms[times_ms.size() / 2], total_ms / frames,
              times_ms[times_ms.size() * 95 / 100]);
}

}  // namespace

int main(int argc, char** argv) {
  const bool present = argc == 3 && std::strcmp(argv[1], "present") == 0;
  const bool idle = argc == 2 && std::strcmp(argv[1], "idle") == 0;
  if (!present && !idle) {
    std::fputs("usage: win32_floor present FRAMES | win32_floor idle\n", stderr);
    return 2;
  }
  Floor& floor = TheFloor();
  if (!Open(floor)) {
    std::fputs("win32_floor: no window\n", stderr);
    return 2;
  }
  Pump();
  if (present) {
    const int frames = std::max(1, static_cast<int>(std::strtol(argv[2], nullptr, 10)));
    TimeCopies(RECT{0, 0, kWidth, kHeight}, frames);
    TimeCopies(kClock, frames);
    std::printf("\n");
    return 0;
  }
  SetTimer(floor.window, kSecondTimer, 1000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
