#pragma once

// kelvora-cli's PNG pictures on Linux: the encoder loads kelvora-png.so (see png_abi.h) the
// first time a picture is asked for, so a run without one never maps Qt. The module is looked
// for only in fixed places relative to the executable itself (never the current folder nor a
// search path): beside it, as in the build folder, then in ../<libdir>/kelvora/ as installed.
// A module that is missing, does not load or was built for another interface version gives a
// message naming it and why, and no picture.

#include <filesystem>
#include <vector>

#include "chart/png_encoder.h"

namespace kelvora {

inline constexpr const char* kPngModuleName = "kelvora-png.so";

// The folders the module is looked for in, in order, for the running executable; nothing when
// the executable's own path cannot be read.
std::vector<std::filesystem::path> PngModuleFolders();

// An encoder that loads the module from the first of `folders` that holds one (the last when
// none does, to name it in the message) when it is first called, and keeps it loaded.
PngEncoder PngModuleEncoder(std::vector<std::filesystem::path> folders);

}  // namespace kelvora
