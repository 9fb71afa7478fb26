#pragma once

// PNG pictures through GDI+'s own PNG encoder, for the Windows window and kelvora-cli.exe.

#include <optional>
#include <string>

#include "chart/display_list.h"
#include "chart_gdiplus/gdiplus_painter.h"

namespace kelvora {

// The picture as PNG bytes; nothing when it could not be encoded.
std::optional<std::string> EncodePng(Gdiplus::Bitmap& bitmap);

// The list drawn and encoded, with GDI+ started for the time it takes: what a program without
// a window (kelvora-cli.exe) calls.
std::optional<std::string> GdiplusPng(const DisplayList& list);

}  // namespace kelvora
