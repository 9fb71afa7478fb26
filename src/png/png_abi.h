#pragma once

/* The interface between kelvora-cli and kelvora-png.so, the module that draws PNG charts with
   Qt. Plain C, so that the two sides share nothing but these declarations: the program passes
   a display list in the wire form of display_list_wire.h and gets the PNG bytes back through a
   callback. Any change to the functions or to the wire form raises KELVORA_PNG_ABI_VERSION; the
   program checks the module's number before it calls anything else. */

#include <stddef.h>
#include <stdint.h>

#define KELVORA_PNG_ABI_VERSION 1u

#define KELVORA_PNG_ABI_SYMBOL "kelvora_png_abi_version"
#define KELVORA_PNG_DRAW_SYMBOL "kelvora_png_draw"

/* Receives the PNG bytes, once, while kelvora_png_draw runs. */
typedef void (*kelvora_png_sink)(void* context, const unsigned char* bytes, size_t size);

/* The ABI version the module was built for. */
typedef uint32_t (*kelvora_png_abi_version_fn)(void);

/* Draws the display list in `list` (wire form, `size` bytes) and hands the PNG to `sink`.
   Returns KELVORA_PNG_OK when the sink got the picture, else one of the other codes; it never
   lets an exception out. */
typedef int (*kelvora_png_draw_fn)(const unsigned char* list, size_t size, kelvora_png_sink sink,
                                   void* context);

enum {
  KELVORA_PNG_OK = 0,
  KELVORA_PNG_BAD_LIST = 1, /* the bytes are not a display list in this version's wire form */
  KELVORA_PNG_NOT_DRAWN = 2 /* drawing or encoding failed (no memory, no Qt platform) */
};
