#pragma once

// An option of the command line as written: "--name=value" or "--name" with its value in the
// next argument.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct WrittenOption {
  std::string name;
  std::optional<std::string> value;  // the text after "=", when the argument has one
};

// "--name=value" split in two; any other argument whole, with no value.
WrittenOption SplitOption(std::string_view arg);

// Gives `option` its value when it has none yet: the next argument, `i` then pointing at it.
// The problem when there is no value or it is empty: "--name には値が必要です".
std::optional<std::string> NeedValue(const std::vector<std::string>& args, std::size_t& i,
                                     WrittenOption& option);

}  // namespace kelvora
