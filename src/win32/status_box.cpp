#include "win32/status_box.h"

#include <algorithm>

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraStatusBox";

}  // namespace

HWND StatusBox::Create(HWND parent, int id) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  if (!GetClassInfoExW(instance, kClass, &type)) {
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = kClass;
    RegisterClassExW(&type);
  }
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            instance, this);
  return window_;
}

void StatusBox::Clear() {
  lines_.clear();
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

void StatusBox::Print(std::wstring_view line) {
  lines_.emplace_back(line);
  InvalidateRect(window_, nullptr, TRUE);
  // A run is synchronous: draw now, so the line shows before the run's next step.
  UpdateWindow(window_);
}

void StatusBox::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT area;
  GetClientRect(window_, &area);
  HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  int top = area.top;
  const int width = std::max(1L, area.right - area.left);
  for (const std::wstring& line : lines_) {
    // A line wider than the box goes on in the next rows, cut where the box ends (titles are
    // Japanese: no spaces to break at), so that nothing of it is hidden.
    std::size_t at = 0;
    do {
      if (top >= area.bottom) break;  // the rest is below the edge
      const int left = static_cast<int>(line.size() - at);
      int fit = 0;
      SIZE size;
      GetTextExtentExPointW(dc, line.c_str() + at, left, width, &fit, nullptr, &size);
      fit = std::clamp(fit, std::min(left, 1), left);  // at least one character a row
      // Not between the two halves of a surrogate pair.
      if (fit < left && fit > 1 && IS_HIGH_SURROGATE(line[at + fit - 1])) --fit;
      TextOutW(dc, area.left, top, line.c_str() + at, fit);
      at += static_cast<std::size_t>(fit);
      top += lineHeight;
    } while (at < line.size());
    if (top >= area.bottom) break;
  }
  SelectObject(dc, old);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK StatusBox::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* box = reinterpret_cast<StatusBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (box == nullptr) return DefWindowProcW(window, message, w, l);
  switch (message) {
    case WM_PAINT:
      box->Paint();
      return 0;
    case WM_SETFONT:
      box->font_ = reinterpret_cast<HFONT>(w);
      if (LOWORD(l)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(box->font_);
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      box->window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
