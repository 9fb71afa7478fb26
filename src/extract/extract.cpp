#include "extract/extract.h"

namespace kelvora::extract {

// Placeholder until the extraction itself is in place: says so and writes nothing.
ExtractSummary Extract(const ExtractOptions&, WindowServices& window, TextFiles&) {
  window.ShowMessage(u"票の抽出はまだできません");
  return {};
}

std::vector<std::u16string> SummaryLines(const ExtractSummary&) {
  return {};
}

}  // namespace kelvora::extract
