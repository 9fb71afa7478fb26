/*
 * Shows a chart in a child window of its own class. SetChart stores the table pointer and the
 * options and invalidates the window; WM_PAINT then runs Paint, which has Layout compute a chart
 * for the current client size and draws it into a memory bitmap that is copied to the screen. The
 * object's address travels through CreateWindowExW into the window's user data, where Procedure
 * finds it for later messages.
 */
#include "win32/chart_view.h"

#include "chart_gdiplus/gdiplus_painter.h"
#include "win32/dpi.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraChartView";

}  // namespace

HWND ChartView::Create(HWND parent, int id) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  // For a second view GetClassInfoExW finds the class already there; registering the same name
  // again would fail.
  if (!GetClassInfoExW(instance, kClass, &type)) {
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kClass;
    RegisterClassExW(&type);
  }
  window_ =
      CreateWindowExW(0, kClass, L"グラフ", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  return window_;
}

void ChartView::SetChart(const ChartTable* table, ChartOptions options) {
  table_ = table;
  options_ = std::move(options);
  InvalidateRect(window_, nullptr, FALSE);
}

Chart ChartView::Layout() const {
  RECT client = {};
  GetClientRect(window_, &client);
  const int dpi = WindowDpi(window_);
  ChartOptions options = options_;
  // Layout works in 96 DPI units: a client 1200 pixels wide at 144 DPI gives 800, and Paint's
  // scale of 1.5 brings that back to 1200.
  options.width = MulDiv(client.right, 96, dpi);
  options.height = MulDiv(client.bottom, 96, dpi);
  return LayoutChart(table_ ? *table_ : ChartTable{}, options);
}

void ChartView::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  if (client.right > 0 && client.bottom > 0) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, picture);
    {
      // The inner block ends the Graphics before the bitmap is copied and the memory DC deleted,
      // so no GDI+ object outlives the DC it draws on.
      Gdiplus::Graphics graphics(memory);
      graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
      const auto scale = static_cast<Gdiplus::REAL>(WindowDpi(window_) / 96.0);
      graphics.ScaleTransform(scale, scale);
      if (table_ != nullptr) PaintChart(graphics, Layout().display);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
  }
  EndPaint(window_, &paint);
}

LRESULT CALLBACK ChartView::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<ChartView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, w, l);
  switch (message) {
    case WM_PAINT:
      view->Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers it all
    case WM_SIZE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      view->window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
