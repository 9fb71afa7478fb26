#pragma once

// One character that receives votes: its name, its vote texts ("KEY-INDEX"), the post time of
// each vote that was matched to a thread log, and the 24 hourly cumulative tallies computed from
// those times. The two counts are kept as decimal text, the form the rest of the tool reads.
//
// Use: Init, set Name, AddVote per vote; later AddTime per matched vote, Translate1, ReadTV.
// Readers take an index and answer a sentinel past the end instead of failing: ReadVote gives
// the empty text, ReadTime and ReadTV give -2.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class CChara {
 public:
  std::u16string Name;
  std::u16string VoteNum;
  std::u16string TimeNum;

  void AddVote(std::u16string_view aa);
  void AddTime(std::int32_t aa);
  // Hour h counts the times strictly below h:01:00; the sentinels -1 and -2 count in every hour.
  void Translate1();
  // Counts back to "0" and the votes to one empty text; times and tallies stay.
  void Init();
  // Valid until the next AddVote, Init or ReleaseVotes.
  std::u16string_view ReadVote(std::int16_t Number) const;
  // Gives back the memory of the vote texts once they have been matched; ReadVote then gives the
  // empty text. A large poll holds a million votes, and only a few characters' at a time need be.
  void ReleaseVotes();
  std::int32_t ReadTime(std::int16_t Number) const;
  std::int16_t ReadTV(std::int16_t Number) const;

 private:
  // The vote texts, one after the other in one block: a poll holds a great many short ones.
  std::u16string Votes;
  std::vector<std::uint32_t> VoteEnds;  // where vote i ends in Votes
  std::vector<std::int32_t> Times;
  std::array<std::int16_t, 24> TV{};
};

}  // namespace kelvora
