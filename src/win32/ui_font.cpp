#include "win32/ui_font.h"

#include <vector>

namespace kelvora::win32 {
namespace {

constexpr int kPointSize = 9;

// Windows' own Japanese UI faces first, then those of common free font packages.
constexpr const wchar_t* kFaces[] = {
    L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"MS PGothic",
    L"IPAPGothic",   L"IPAGothic", L"VL PGothic",   L"Noto Sans CJK JP",
};

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool Enumerated(HDC dc, const wchar_t* face) {
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring FaceOf(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  return face;
}

// The system has `face` when the font it made for it says so (GetTextFaceW), or when the face
// is installed under that name but answers with another, localised one (IPAPGothic may answer
// "IPA Pゴシック"). A substitute the mapper picked passes neither.
bool Installed(HDC dc, const wchar_t* face, HFONT font) {
  return FaceOf(dc, font) == face || Enumerated(dc, face);
}

HFONT Create(const wchar_t* face, int dpi) {
  LOGFONTW font = {};
  font.lfHeight = -MulDiv(kPointSize, dpi, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

}  // namespace

bool HasGlyphs(HDC dc, HFONT font, std::wstring_view text) {
  if (text.empty()) return true;
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  const DWORD done = GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                                      GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  if (done == GDI_ERROR) return false;
  for (WORD glyph : glyphs) {
    if (glyph == 0xFFFF) return false;
  }
  return true;
}

UiFont::UiFont(int dpi, std::wstring_view texts) {
  std::wstring needed(texts);
  for (wchar_t c = 0x20; c < 0x7F; ++c) needed += c;

  HDC dc = CreateCompatibleDC(nullptr);
  for (const wchar_t* face : kFaces) {
    HFONT font = Create(face, dpi);
    if (font == nullptr) continue;
    if (Installed(dc, face, font) && HasGlyphs(dc, font, needed)) {
      font_ = font;
      owned_ = true;
      break;
    }
    DeleteObject(font);
  }
  if (font_ == nullptr) {
    // No face passed: the system's own choice, which at least draws Latin text.
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  face_ = FaceOf(dc, font_);
  DeleteDC(dc);
}

UiFont::~UiFont() {
  if (owned_) DeleteObject(font_);
}

}  // namespace kelvora::win32
