#pragma once

// Writing the hourly table, the run's last phase: a header row, then one row per hour from 0:00
// to 23:00, one cell per character after the row's label, cells split by TAB, rows ended by CR LF:
//   Charactor<TAB>春野さくら<TAB>秋月かえで
//   0:00<TAB>3<TAB>0
//   ...
//   23:00<TAB>41<TAB>17

#include <vector>

#include "platform/text_files.h"
#include "run/run_result.h"

namespace kelvora {

void WriteTable(TextWriter& table, const std::vector<CharacterResult>& characters);

}  // namespace kelvora
