#pragma once

// Inside the check: the votes of a poll in control-file order with what the logs said of each,
// shared by the per-vote and the group findings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/findings.h"

namespace kelvora::check {

struct VoteView {
  const CheckedCharacter* chara;
  const CheckedVote* vote;
  std::size_t order;            // position among all votes, in control-file order
  const std::u16string* field;  // its post's third field, when the logs were read for it
  std::size_t characterIndex;   // of chara in the poll
  // Which bodies hold the character's name (kNameBefore, kNameHere, kNameAfter), when the logs
  // were read for it.
  std::optional<std::uint8_t> names;
};

struct Placed {
  Finding finding;
  std::size_t order;  // the vote's order; findings on the same line keep it
};

class CheckContext {
 public:
  CheckContext(const PollRecord& poll, const std::vector<LogScan>& scans);

  const PollRecord& poll() const { return poll_; }
  const std::vector<LogScan>& scans() const { return scans_; }
  const std::vector<VoteView>& votes() const { return votes_; }

  // A finding about one vote, with its character, line, text, key, index and third field.
  Finding About(const VoteView& vote, Kind kind, std::u16string note) const;

 private:
  const PollRecord& poll_;
  const std::vector<LogScan>& scans_;
  std::vector<VoteView> votes_;
};

// The findings about each vote alone: keys, ranges, clocks, rounding, the deadline, the date.
void FindVoteFaults(const CheckContext& context, const std::optional<PostDate>& pollDate,
                    std::vector<Placed>& out);
// The findings about votes, characters, keys and logs taken together; a post may be counted for
// up to `perPost` different characters.
void FindGroupFaults(const CheckContext& context, std::vector<Placed>& out, int perPost = 1);
// Keys written otherwise than listed, and votes whose post lacks the character's name.
void FindWritingFaults(const CheckContext& context, std::vector<Placed>& out);

// The date most counted votes were cast on; the earliest of those tied.
std::optional<PostDate> MostCommonDate(const CheckContext& context);

}  // namespace kelvora::check
