/*
 * Compares the outputs pair by pair in list order and turns the first two that lead to one file
 * into a usage error's text.
 */
#include "cli/output_clashes.h"

#include "platform/utf8.h"

namespace kelvora {

std::optional<std::string> OutputClash(const std::vector<NamedOutput>& outputs, TextFiles& files) {
  for (std::size_t a = 0; a < outputs.size(); ++a) {
    if (outputs[a].path == u"-") continue;
    for (std::size_t b = a + 1; b < outputs.size(); ++b) {
      // "-" is sorted out before SameTarget could take it for a file name.
      if (outputs[b].path == u"-" || !files.SameTarget(outputs[a].path, outputs[b].path)) continue;
      return outputs[a].option + " と " + outputs[b].option +
             " に同じファイルが指定されています: " + ToUtf8(outputs[b].path);
    }
  }
  return std::nullopt;
}

}  // namespace kelvora
