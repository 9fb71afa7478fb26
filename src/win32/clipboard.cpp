/*
 * Copies a picture or a text into a moveable global memory block and gives that block to the
 * clipboard. The block is filled before the clipboard is opened, so other programs are shut out
 * only for the hand-over. Put() takes charge of the block whatever happens: it ends up with the
 * system or is freed, and a null block just gives false.
 */
#include "win32/clipboard.h"

#include <cstring>

namespace kelvora::win32 {
namespace {

// Another program may hold the clipboard for a moment.
bool Open(HWND owner) {
  // Ten tries with 20 ms after each failure, so a clipboard that stays taken blocks the calling
  // thread for about 200 ms.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(20);
  }
  return false;
}

// Hands `data` (a moveable global block) to the clipboard as `format`; frees it if refused.
bool Put(HWND owner, UINT format, HGLOBAL data) {
  if (data == nullptr) return false;
  if (!Open(owner)) {
    GlobalFree(data);
    return false;
  }
  EmptyClipboard();
  const bool done = SetClipboardData(format, data) != nullptr;
  CloseClipboard();
  // After a successful SetClipboardData() the system owns the block, so it may be freed here only
  // on refusal.
  if (!done) GlobalFree(data);
  return done;
}

}  // namespace

bool CopyPicture(HWND owner, Gdiplus::Bitmap& picture) {
  const int width = static_cast<int>(picture.GetWidth());
  const int height = static_cast<int>(picture.GetHeight());
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData bits = {};
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &bits) != Gdiplus::Ok)
    return false;
  // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t size = sizeof(BITMAPINFOHEADER) + stride * static_cast<std::size_t>(height);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (auto* block = static_cast<unsigned char*>(data ? GlobalLock(data) : nullptr)) {
    BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    std::memcpy(block, &header, sizeof header);
    // A DIB's rows go from the bottom up.
    const auto* rows = static_cast<const unsigned char*>(bits.Scan0);
    for (int y = 0; y < height; ++y) {
      // The source steps by bits.Stride, which is signed and can differ from `stride`; its row 0
      // lands in the last place, height - 1.
      std::memcpy(block + sizeof header + stride * static_cast<std::size_t>(height - 1 - y),
                  rows + static_cast<std::ptrdiff_t>(y) * bits.Stride,
                  static_cast<std::size_t>(width) * 3);
    }
    GlobalUnlock(data);
  }
  picture.UnlockBits(&bits);
  return Put(owner, CF_DIB, data);
}

bool CopyText(HWND owner, std::wstring_view text) {
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (auto* block = static_cast<wchar_t*>(data ? GlobalLock(data) : nullptr)) {
    std::memcpy(block, text.data(), text.size() * sizeof(wchar_t));
    block[text.size()] = L'\0';
    GlobalUnlock(data);
  }
  return Put(owner, CF_UNICODETEXT, data);
}

}  // namespace kelvora::win32
