#pragma once

// The window's font: 9 pt, in the first Japanese UI face of a list that the system really has
// and that has a glyph for every character the window shows. The font mapper is not trusted:
// asked for a missing face it may answer one that draws Japanese or Latin text as boxes.

#include <windows.h>

#include <string>
#include <string_view>

namespace kelvora::win32 {

class UiFont {
 public:
  // `texts` are what the window will draw; printable ASCII (paths) is always checked too.
  UiFont(int dpi, std::wstring_view texts);
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  HFONT Handle() const { return font_; }
  // The face the system says it gave, as GetTextFaceW reports it (it may be a localised name).
  const std::wstring& Face() const { return face_; }

 private:
  HFONT font_ = nullptr;
  bool owned_ = false;
  std::wstring face_;
};

// True when `font` has a glyph for every character of `text`.
bool HasGlyphs(HDC dc, HFONT font, std::wstring_view text);

}  // namespace kelvora::win32
