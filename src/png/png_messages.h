#pragma once

// The messages of the PNG module's loader, in the style of the run's own (run/messages.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora::messages {

std::u16string PngModuleNotFound();
std::u16string CannotLoadPngModule(std::u16string_view path, std::u16string_view why);
std::u16string WrongPngModuleVersion(std::u16string_view path, std::uint32_t found,
                                     std::uint32_t needed);

}  // namespace kelvora::messages
