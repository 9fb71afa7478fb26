#pragma once

// The check's own pass over the control file, made only when a check is asked for: what the run
// does not read of it. The run reads a vote only before a ", " on a line between the character
// lines and the last line; a hand-made list loses votes quietly wherever it strays from that:
//   1072915200-5, 1072915200-7        末尾の票: "1072915200-7" has no ", " after it
//   1072915200-5，1072915200-7，       投票行の書式: no ", " at all, the line is no vote line
//   1072915200-5,                      (as the last line) 最終行の票: the last line is never read
//   ■【キャラクター】春野さくら         キャラクター名: the name would be "ー】春野さくら"
// It also takes the aliases of the 別名： lines under a character ("別名：さくら、サクラ").

#include <vector>

#include "check/findings.h"
#include "check/poll_record.h"
#include "platform/text_files.h"

namespace kelvora::check {

struct ControlScan {
  bool read = false;  // the file was read to its end and its character lines are the run's
  std::vector<Finding> findings;  // in line order
};

// Reads poll.controlPath again and gives each of poll's characters the aliases under it.
ControlScan ScanControl(PollRecord& poll, TextFiles& files);

}  // namespace kelvora::check
