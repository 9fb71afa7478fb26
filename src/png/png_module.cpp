// kelvora-png.so: the chart's PNG painter (Qt) behind the C interface of png_abi.h, so that
// kelvora-cli maps Qt only when a PNG is asked for.

#include <exception>
#include <optional>
#include <string>

#include "chart_qt/offscreen_png.h"
#include "png/display_list_wire.h"
#include "png/png_abi.h"

#define KELVORA_PNG_EXPORT extern "C" __attribute__((visibility("default")))

KELVORA_PNG_EXPORT uint32_t kelvora_png_abi_version(void) {
  return KELVORA_PNG_ABI_VERSION;
}

KELVORA_PNG_EXPORT int kelvora_png_draw(const unsigned char* list, size_t size,
                                        kelvora_png_sink sink, void* context) {
  try {
    const std::optional<kelvora::DisplayList> decoded = kelvora::DecodeDisplayList(
        std::string_view(reinterpret_cast<const char*>(list), list ? size : 0));
    if (!decoded) return KELVORA_PNG_BAD_LIST;
    const std::optional<std::string> png = kelvora::OffscreenPng(*decoded);
    if (!png) return KELVORA_PNG_NOT_DRAWN;
    sink(context, reinterpret_cast<const unsigned char*>(png->data()), png->size());
    return KELVORA_PNG_OK;
  } catch (const std::exception&) {
    return KELVORA_PNG_NOT_DRAWN;  // std::bad_alloc, mostly: the program says it had no picture
  }
}
