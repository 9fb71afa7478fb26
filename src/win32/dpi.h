#pragma once

// The DPI a window is drawn at, and the frame around a client area at that DPI. The functions
// of Windows 10 1607 and later are looked up, so the program still starts on an older system,
// where it follows the system DPI.

#include <windows.h>

namespace kelvora::win32 {

int WindowDpi(HWND window);

// The window size that gives a `clientWidth` × `clientHeight` client area.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi);

// On WM_DPICHANGED: moves `window` to the rectangle Windows suggests (`l` of the message), and
// takes its size too unless the window keeps a fixed client area and lays itself out again.
void MoveToSuggestedRect(HWND window, LPARAM l, bool takeSize = true);

// `px` pixels at 96 DPI, at `dpi`.
inline int Scale(int px, int dpi) {
  return MulDiv(px, dpi, 96);
}

}  // namespace kelvora::win32
