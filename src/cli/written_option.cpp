/*
 * Separates an option's name from its value, at the "=" or, failing that, by taking the next
 * argument.
 */
#include "cli/written_option.h"

namespace kelvora {

WrittenOption SplitOption(std::string_view arg) {
  // Only the first "=" splits, so "--a=b=c" becomes "--a" and "b=c".
  const std::size_t equals = arg.find('=');
  if (!arg.starts_with("--") || equals == std::string_view::npos) return {std::string(arg), {}};
  return {std::string(arg.substr(0, equals)), std::string(arg.substr(equals + 1))};
}

std::optional<std::string> NeedValue(const std::vector<std::string>& args, std::size_t& i,
                                     WrittenOption& option) {
  if (!option.value) {
    if (i + 1 >= args.size()) return option.name + " には値が必要です";
    option.value = args[++i];
  }
  if (option.value->empty()) return option.name + " には値が必要です";
  return std::nullopt;
}

}  // namespace kelvora
