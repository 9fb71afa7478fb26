// Stand-ins for kelvora-png.so that load but are not the real thing: one built for another
// interface version, one that has the right version but lacks the drawing function.

#include "png/png_abi.h"

extern "C" __attribute__((visibility("default"))) uint32_t kelvora_png_abi_version(void) {
  return FAKE_PNG_ABI_VERSION;
}
