/*
 * Asks user32 at run time for the per-window DPI functions and falls back to the system-wide calls
 * where they are missing.
 */
#include "win32/dpi.h"

namespace kelvora::win32 {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <class F>
F User32(const char* name) {
  // Null when user32.dll has no such export; both callers test for that before calling.
  return reinterpret_cast<F>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int WindowDpi(HWND window) {
  static const auto forWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow != nullptr) {
    if (UINT dpi = forWindow(window); dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

void MoveToSuggestedRect(HWND window, LPARAM l, bool takeSize) {
  const RECT* suggested = reinterpret_cast<const RECT*>(l);
  // SWP_NOSIZE makes Windows ignore the width and height passed here.
  SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top,
               SWP_NOZORDER | SWP_NOACTIVATE | (takeSize ? 0 : SWP_NOSIZE));
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi) {
  static const auto adjust = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  RECT frame = {0, 0, clientWidth, clientHeight};
  if (adjust != nullptr) {
    adjust(&frame, style, menu, exStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&frame, style, menu, exStyle);
  }
  // The edges move outward from the client area, so left and top turn negative: {-8, -31, 608,
  // 408} around 600 × 400 gives 616 × 439.
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace kelvora::win32
