#include "run/tally.h"

#include "chara/hourly_tally.h"
#include "logs/post_time.h"

namespace kelvora {
namespace {

VoteFate FateOfTime(std::int32_t time) {
  return time == kNoTime ? VoteFate::kNoTime : time < 0 ? VoteFate::kPastEnd : VoteFate::kTimed;
}

// What became of each vote text, found again from the texts the way the control file's reading
// found it. A bad vote ends the list too (and the run), so it and the votes after it are "never
// read" here.
std::vector<VoteResult> VoteResults(const CharacterVotes& chara, const std::vector<CRes>& logs,
                                    const KeyIndex& keys) {
  std::vector<VoteResult> votes(chara.texts.size());
  bool ended = false;
  for (std::size_t v = 0; v < votes.size(); ++v) {
    VoteResult& vote = votes[v];
    vote.line = chara.textLines[v];
    if (ended) {
      vote.fate = VoteFate::kNeverRead;
      continue;
    }
    const VoteClass kind = ClassifyVote(chara.texts[v], keys);
    switch (kind.kind) {
      case VoteKind::kListed:
        vote.log = kind.log;
        vote.post = kind.post;
        vote.time = logs[kind.log].ReadTime(kind.post);
        vote.fate = FateOfTime(vote.time);
        break;
      case VoteKind::kUnlisted:
        vote.fate = VoteFate::kUnlistedKey;
        break;
      case VoteKind::kEmpty:
        vote.fate = VoteFate::kListEnd;
        ended = true;
        break;
      case VoteKind::kNoHyphen:
      case VoteKind::kBadIndex:
        vote.log = kind.log;
        vote.fate = VoteFate::kNeverRead;
        ended = true;
        break;
    }
  }
  return votes;
}

}  // namespace

CharacterResult Tally(CharacterVotes& chara, const std::vector<CRes>& logs, const KeyIndex& keys,
                      bool keepVotes) {
  CharacterResult result;
  result.name = chara.name;
  result.line = chara.line;
  // The times the votes ask for lie anywhere in the logs: each is fetched a few votes ahead of
  // its use, so that the waits for memory overlap.
  constexpr std::size_t kAhead = 16;
  const std::vector<CompactVote>& votes = chara.timed;
  HourlyTally tally;
  for (std::size_t v = 0; v < votes.size(); ++v) {
    if (v + kAhead < votes.size()) {
      logs[votes[v + kAhead].log].PrefetchTime(static_cast<std::int16_t>(votes[v + kAhead].post));
    }
    tally.Add(logs[votes[v].log].ReadTime(static_cast<std::int16_t>(votes[v].post)));
  }
  result.tallies = tally.Tallies();
  std::vector<CompactVote>().swap(chara.timed);
  if (keepVotes) {
    result.votes = VoteResults(chara, logs, keys);
    result.voteTexts = std::move(chara.texts);
    std::vector<std::int64_t>().swap(chara.textLines);
  }
  return result;
}

}  // namespace kelvora
