#pragma once

// Puts a picture or a text on the Windows clipboard, replacing what it held. A picture goes as
// CF_DIB (24-bit, bottom-up), from which Windows makes CF_BITMAP for programs that ask for it;
// a text as CF_UNICODETEXT. False when the clipboard could not be had.

#include <windows.h>
// (after windows.h, which it needs)
#include <gdiplus.h>

#include <string_view>

namespace kelvora::win32 {

bool CopyPicture(HWND owner, Gdiplus::Bitmap& picture);
bool CopyText(HWND owner, std::wstring_view text);

}  // namespace kelvora::win32
