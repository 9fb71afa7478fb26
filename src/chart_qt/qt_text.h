#pragma once

// The core's texts (UTF-16) as Qt strings, without any code-page conversion in between.

#include <QString>
#include <string_view>

namespace kelvora {

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kelvora
