/*
 * Turns a finished run into a record of its own and carries that record through the whole check.
 * RecordOfRun copies the keys, logs, characters and votes, so the later steps work on the record
 * alone. CheckRun then hands that one record to the control-file scan, which may add aliases to
 * it, to the log scan, and to CheckPoll, which joins both scans into the findings.
 */
#include "check/check_run.h"

namespace kelvora::check {
namespace {

VoteState StateOf(VoteFate fate) {
  switch (fate) {
    case VoteFate::kTimed:
      return VoteState::kTimed;
    case VoteFate::kNoTime:
      return VoteState::kNoTime;
    case VoteFate::kPastEnd:
      return VoteState::kPastEnd;
    case VoteFate::kUnlistedKey:
      return VoteState::kUnlistedKey;
    case VoteFate::kListEnd:
      return VoteState::kListEnd;
    case VoteFate::kNeverRead:
      break;
  }
  // Reached by kNeverRead and by a value outside the enum. With no default label in the switch, a
  // compiler can still warn when a new fate has no case.
  return VoteState::kNeverRead;
}

}  // namespace

PollRecord RecordOfRun(const RunResult& run) {
  PollRecord record;
  record.controlPath = run.input;
  record.keys = run.keys;
  record.logPaths = run.logPaths;
  record.logLines = run.logLines;
  record.characters.reserve(run.characters.size());
  for (const CharacterResult& chara : run.characters) {
    CheckedCharacter& checked = record.characters.emplace_back();
    checked.name = chara.name;
    checked.line = chara.line;
    checked.votes.reserve(chara.votes.size());
    for (std::size_t v = 0; v < chara.votes.size(); ++v) {
      const VoteResult& vote = chara.votes[v];
      // The texts may be fewer than the votes, even none; a vote without one keeps its numbers and
      // gets an empty text.
      checked.votes.push_back({v < chara.voteTexts.size() ? chara.voteTexts[v] : std::u16string(),
                               vote.line, vote.log, vote.post, vote.time, StateOf(vote.fate)});
    }
  }
  return record;
}

PollCheck CheckRun(const RunResult& run, TextFiles& files, const CheckOptions& options) {
  PollCheck check;
  check.record = RecordOfRun(run);
  check.control = ScanControl(check.record, files);  // before the logs: it gives the aliases
  check.scans = ScanLogs(check.record, files);
  // The control findings are copied into the call, so check.control still holds its own list
  // afterwards.
  check.result = CheckPoll(check.record, check.scans, options, check.control.findings);
  return check;
}

}  // namespace kelvora::check
