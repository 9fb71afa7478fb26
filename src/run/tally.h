#pragma once

// Matching and tallying, the run's phase after the logs have loaded: each vote of a character
// that gets a time takes the post time from its log (ReadTime: -1 for a post without a usable
// time, -2 past the end of the log), and the times give the character's 24 hourly tallies. The
// character's votes are given back as soon as it is tallied. With `keepVotes`, every vote text
// of the character also gets its result, in order: timed, no time, past the end, an unlisted key,
// the empty vote that ended the list, or never read.

#include <vector>

#include "logs/cres.h"
#include "run/control_file.h"
#include "run/run_result.h"

namespace kelvora {

CharacterResult Tally(CharacterVotes& chara, const std::vector<CRes>& logs, const KeyIndex& keys,
                      bool keepVotes);

}  // namespace kelvora
