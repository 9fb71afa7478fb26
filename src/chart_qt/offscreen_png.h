#pragma once

// PNG pictures for a program without a window (kelvora-cli): starts a QGuiApplication on the
// offscreen platform the first time a picture is asked for, so that a run which writes no
// picture never needs Qt or a display.

#include <optional>
#include <string>

#include "chart/display_list.h"

namespace kelvora {

std::optional<std::string> OffscreenPng(const DisplayList& list);

}  // namespace kelvora
