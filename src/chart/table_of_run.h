#pragma once

// The chart's numbers for a run that has just finished. For now they are read back from the
// table the run wrote, and titled with the control file's title line, the one the run showed;
// once the run hands its tallies over, this is the one place that changes.

#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_table.h"
#include "platform/text_files.h"

namespace kelvora {

// Nothing, and the message why, when the table cannot be read back.
std::optional<ChartTable> TableOfRun(std::u16string_view input, std::u16string_view output,
                                     TextFiles& files, std::u16string& message);

}  // namespace kelvora
