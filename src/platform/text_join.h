#pragma once

// Texts put together in one go: Join({u"ログは ", ToDecimal(30), u" 行です"}). Building the
// messages this way, rather than literal + string, also keeps GCC's restrict warning, which fires
// falsely on that operator, out of the build.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kelvora {

inline std::u16string Join(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  for (std::u16string_view part : parts) text += part;
  return text;
}

}  // namespace kelvora
