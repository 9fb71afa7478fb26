#pragma once

// 票の抽出: reads the votes from the posts of the thread logs that a skeleton control file names,
// and writes a complete control file whose vote lines the run, the check, the chart and the
// ranking read unchanged, with a review line (starting with "；") for every doubtful or rejected
// post, so that staff review and edit one file.
//
//   ExtractSummary summary = Extract(options, window, files);
//   for (const auto& line : SummaryLines(summary)) ...  // what the command line and the window
//   show
//
// Like the run, an extraction that stops says why in a message through `window` and writes
// nothing; an existing output is replaced only after the user agreed (AskOkCancel) and only
// when everything succeeded.

#include <cstdint>
#include <string>
#include <vector>

#include "extract/extract_options.h"
#include "platform/text_files.h"
#include "platform/window_services.h"
#include "run/run_result.h"

namespace kelvora::extract {

struct KindCount {
  std::u16string kind;  // 数えた, 再投票, 締切後, 名簿外, ...
  std::int64_t count = 0;
};

struct ExtractSummary {
  RunOutcome outcome = RunOutcome::kStopped;
  std::u16string pollDate;                // the date the votes were read for
  std::int64_t postsRead = 0;             // every post of every log
  std::int64_t postsWithMarkers = 0;      // posts holding a name, an empty or a broken vote
  std::int64_t countedVotes = 0;          // votes written on vote lines
  std::int64_t skeletonVotesDropped = 0;  // vote lines of the skeleton, not copied
  std::vector<KindCount> kinds;           // per result and kind that occurred, in a fixed order
};

ExtractSummary Extract(const ExtractOptions& options, WindowServices& window, TextFiles& files);

// The summary as lines of text: the poll date, the posts read, those with markers, the counted
// votes and a count per kind.
std::vector<std::u16string> SummaryLines(const ExtractSummary& summary);

}  // namespace kelvora::extract
