#pragma once

// The status box (Picture1): lines of text printed one below the other from the top-left
// corner, kept across repaints until cleared. A line wider than the box wraps onto the next
// rows; rows past the bottom edge are clipped, not scrolled. The box draws in the font it is given
// with WM_SETFONT, like the standard controls.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelvora::win32 {

class StatusBox {
 public:
  StatusBox() = default;
  StatusBox(const StatusBox&) = delete;
  StatusBox& operator=(const StatusBox&) = delete;

  // Creates the box as a child of `parent` with a sunken edge; the StatusBox must outlive it.
  HWND Create(HWND parent, int id);
  HWND Handle() const { return window_; }

  void Clear();
  void Print(std::wstring_view line);
  const std::vector<std::wstring>& Lines() const { return lines_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  void Paint();

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::wstring> lines_;
};

}  // namespace kelvora::win32
