/*
 * Turns a bitmap into PNG bytes in memory. EncodePng saves it to a COM stream and copies the
 * stream into a string; any step that fails gives nothing, never a partial picture. GdiplusPng
 * puts a session, the drawing and the encoding around that for callers without a running GDI+.
 */
#include "chart_gdiplus/gdiplus_png.h"

#include <objidl.h>

#include <vector>

namespace kelvora {
namespace {

namespace gp = Gdiplus;

// `bytes` is more than `count` structures, since the strings they point to lie in the same buffer.
// The CLSID is returned by value and so outlives it.
std::optional<CLSID> PngEncoder() {
  UINT count = 0, bytes = 0;
  if (gp::GetImageEncodersSize(&count, &bytes) != gp::Ok || bytes == 0) return std::nullopt;
  std::vector<unsigned char> buffer(bytes);
  auto* encoders = reinterpret_cast<gp::ImageCodecInfo*>(buffer.data());
  if (gp::GetImageEncoders(count, bytes, encoders) != gp::Ok) return std::nullopt;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") return encoders[i].Clsid;
  }
  return std::nullopt;
}

// Releases a COM object at the end of the scope.
template <class T>
class Released {
 public:
  explicit Released(T* object) : object_(object) {}
  ~Released() {
    if (object_ != nullptr) object_->Release();
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;
  T* get() const { return object_; }

 private:
  T* object_;
};

}  // namespace

std::optional<std::string> EncodePng(gp::Bitmap& bitmap) {
  static const std::optional<CLSID> encoder = PngEncoder();
  if (!encoder) return std::nullopt;
  IStream* raw = nullptr;
  // TRUE lets the stream free its memory when it is released.
  if (CreateStreamOnHGlobal(nullptr, TRUE, &raw) != S_OK) return std::nullopt;
  Released<IStream> stream(raw);
  if (bitmap.Save(stream.get(), &*encoder, nullptr) != gp::Ok) return std::nullopt;

  STATSTG stat = {};
  if (stream.get()->Stat(&stat, STATFLAG_NONAME) != S_OK) return std::nullopt;
  std::string png(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
  const LARGE_INTEGER start = {};
  // Reading starts at the stream's current position, which saving has moved, so go back to the
  // start first.
  if (stream.get()->Seek(start, STREAM_SEEK_SET, nullptr) != S_OK) return std::nullopt;
  ULONG read = 0;
  if (stream.get()->Read(png.data(), static_cast<ULONG>(png.size()), &read) != S_OK ||
      read != png.size())
    return std::nullopt;
  return png;
}

std::optional<std::string> GdiplusPng(const DisplayList& list) {
  // Declared before the bitmap and so destroyed after it: GDI+ objects must be gone before the
  // shutdown.
  GdiplusSession session;
  if (!session.Running()) return std::nullopt;
  std::unique_ptr<gp::Bitmap> bitmap = RenderChart(list);
  return EncodePng(*bitmap);
}

}  // namespace kelvora
