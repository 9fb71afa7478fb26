#pragma once

// Run with the thread-log lines timed either way (see LineScan): the plain, decoded way is kept
// only to prove on whole polls that it gives the table the fast way gives. Run itself always
// times the bytes; this is apart from run.h so that no program picks the slow way.

#include <string_view>

#include "logs/cres.h"
#include "platform/text_files.h"
#include "platform/window_services.h"
#include "run/run.h"
#include "run/run_result.h"

namespace kelvora {

RunResult RunWithLineScan(LineScan scan, std::u16string_view inputPath,
                          std::u16string_view outputPath, WindowServices& window, TextFiles& files,
                          RunOptions options = {});

}  // namespace kelvora
