#pragma once

// One run: reads the control file, loads every thread log it names, gives each character the
// post time of each of its votes, and writes the table of the 24 hourly cumulative tallies:
//   Charactor<TAB>春野さくら<TAB>秋月かえで
//   0:00<TAB>3<TAB>0
//   ...
//   23:00<TAB>41<TAB>17
// (CP932, CR LF after every row). When the run ends it prints the log folder, the title and
// "終了しました" in the status box.
//
// A run that stops shows why in a message and leaves the old table exactly as it was: the new
// table replaces it only after everything has succeeded. Running out of memory is such a stop.
//
// The run goes in phases, each taking and giving values: the files are opened, the control
// file's header read, then its characters beside the logs, the votes tallied, the table
// written. It gives back what it computed (RunResult). The logs and the tallies are shared out
// among threads, as many as the CPUs the process may use (none for a small poll); a thread that
// cannot be started only means fewer.

#include <string_view>

#include "platform/text_files.h"
#include "platform/window_services.h"
#include "run/run_result.h"

namespace kelvora {

struct RunOptions {
  bool keepVotes = false;  // also give every vote's text and fate in the result (memory per vote)
  int threads = 0;         // at most this many threads; 0: as many as the CPUs the process may use
};

RunResult Run(std::u16string_view inputPath, std::u16string_view outputPath, WindowServices& window,
              TextFiles& files, RunOptions options = {});

}  // namespace kelvora
