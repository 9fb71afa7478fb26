#pragma once

// Twips (1/1440 inch) in pixels at a given DPI, rounded to the nearest pixel: at 96 DPI one
// pixel is 15 twips.

#include <windows.h>

namespace kelvora::win32 {

class Twips {
 public:
  explicit Twips(int dpi) : dpi_(dpi) {}
  int Px(int twips) const { return MulDiv(twips, dpi_, kPerInch); }
  RECT Rect(int left, int top, int width, int height) const {
    const int x = Px(left);
    const int y = Px(top);
    return {x, y, x + Px(width), y + Px(height)};
  }

 private:
  static constexpr int kPerInch = 1440;
  int dpi_;
};

}  // namespace kelvora::win32
