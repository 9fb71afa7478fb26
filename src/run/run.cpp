#include "run/run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "chara/cchara.h"
#include "chara/decimal_text.h"
#include "logs/cres.h"
#include "run/control_lines.h"
#include "run/messages.h"

namespace kelvora {
namespace {

constexpr std::size_t kMaxCount = 32767;  // keys, characters and votes are signed 16-bit counts

// Lets the key table be searched with a view of a vote's text, without making a string of it.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view key) const {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a: keys are short
    for (char16_t unit : key) hash = (hash ^ unit) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash);
  }
};

// The control-file line of each vote, kept as the first vote of every vote line.
class VoteLines {
 public:
  void Add(std::size_t firstVote, std::int64_t line) {
    if (starts_.empty() || starts_.back().second != line) starts_.emplace_back(firstVote, line);
  }
  std::int64_t LineOf(std::size_t vote) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), vote,
                                  [](std::size_t v, const auto& start) { return v < start.first; });
    return after == starts_.begin() ? 0 : std::prev(after)->second;
  }

 private:
  std::vector<std::pair<std::size_t, std::int64_t>> starts_;
};

class RunPass {
 public:
  RunPass(std::u16string_view input, std::u16string_view output, WindowServices& window,
          TextFiles& files, RunOptions options)
      : input_(input), output_(output), window_(window), files_(files), options_(options) {}

  RunOutcome Execute() {
    window_.ClearStatus();
    if (!files_.FileExists(input_)) return Stop(std::u16string(messages::kInputMissing));
    if (files_.SameFile(input_, output_)) return Stop(messages::SameFile(input_));
    if (files_.FileExists(output_) && !window_.AskOkCancel(messages::kAskOverwrite)) {
      return RunOutcome::kDeclined;
    }
    control_ = files_.OpenTextFile(input_);
    if (!control_) return Stop(messages::CannotOpenInput(input_));
    table_ = files_.CreateTextFile(output_);
    if (!table_) return Stop(messages::CannotCreateOutput(output_));

    if (!ReadHeader() || !ReadCharacters() || !LoadLogs() || !MatchVotes()) {
      return RunOutcome::kStopped;
    }
    for (CChara& chara : Charas) chara.Translate1();
    WriteTable();
    if (!table_->Commit()) return Stop(messages::CannotWriteOutput(output_));

    window_.PrintLine(folder_);
    window_.PrintLine(title_);
    window_.PrintLine(messages::kFinished);
    return RunOutcome::kFinished;
  }

 private:
  RunOutcome Stop(const std::u16string& message) {
    window_.ShowMessage(message);
    return RunOutcome::kStopped;
  }
  bool Fail(const std::u16string& message) {
    window_.ShowMessage(message);
    return false;
  }

  // One of the first four lines, which every control file must have.
  bool ReadRequiredLine(std::u16string& line) {
    if (control_->AtEndOfStream()) {
      return Fail(control_->ok() ? messages::TooFewLines(input_, lineNumber_)
                                 : messages::CannotReadInput(input_));
    }
    line = control_->ReadLine();
    ++lineNumber_;
    return true;
  }

  bool ReadHeader() {
    std::u16string keyLine;
    if (!ReadRequiredLine(folder_) || !ReadRequiredLine(title_) || !ReadRequiredLine(keyLine)) {
      return false;
    }
    std::replace(folder_.begin(), folder_.end(), u'/', u'\\');
    Keys = SplitKeys(keyLine);
    if (Keys.size() > kMaxCount) return Fail(messages::TooManyKeys(input_, std::ssize(Keys)));
    return true;
  }

  // Every line from the 4th on but the last is a character line, a vote line or ignored.
  bool ReadCharacters() {
    std::u16string line;
    if (!ReadRequiredLine(line)) return false;
    while (!control_->AtEndOfStream()) {
      if (!Interpret(line)) return false;
      line = control_->ReadLine();
      ++lineNumber_;
    }
    return control_->ok() || Fail(messages::CannotReadInput(input_));
  }

  bool Interpret(std::u16string_view line) {
    if (IsCharacterLine(line)) {
      if (Charas.size() == kMaxCount) {
        return Fail(messages::TooManyCharacters(input_, lineNumber_, line));
      }
      std::u16string_view name = CharacterName(line);
      // A TAB would split the name into two cells of the table and shift every column after it.
      if (name.find(u'\t') != std::u16string_view::npos) {
        return Fail(messages::TabInName(input_, lineNumber_, line));
      }
      CChara& chara = Charas.emplace_back();
      chara.Init();
      chara.Name = name;
      voteLines_.emplace_back();
      voteCounts_.push_back(0);
      return true;
    }
    if (!IsVoteLine(line)) return true;
    if (Charas.empty()) return Fail(messages::VoteBeforeCharacter(input_, lineNumber_, line));
    CChara& chara = Charas.back();
    std::size_t& votes = voteCounts_.back();
    voteLines_.back().Add(votes, lineNumber_);
    return ForEachVote(line, [&](std::u16string_view vote) {
      if (votes == kMaxCount) return Fail(messages::TooManyVotes(input_, lineNumber_, chara.Name));
      chara.AddVote(vote);
      ++votes;
      return true;
    });
  }

  bool LoadLogs() {
    Logs.resize(Keys.size());
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      CRes& log = Logs[i];
      log.SetFileName(folder_, Keys[i]);
      LogError error = log.ReadDatFile(files_, options_.scan);
      if (error != LogError::kNone) {
        return Fail(messages::LogFailed(error, log.FileName, log.DatKey));
      }
      log.Transfar();
      firstLog_.emplace(log.DatKey, i);  // an equal key later on never replaces the first
    }
    return true;
  }

  // A vote list ends at its first empty vote; votes into no listed thread add no time. Votes are
  // looked up a batch at a time, so that the times they need are fetched from memory together.
  bool MatchVotes() {
    struct Match {
      const CRes* log;
      std::int16_t index;
    };
    constexpr std::size_t kBatch = 32;
    std::vector<Match> batch;
    batch.reserve(kBatch);
    for (std::size_t c = 0; c < Charas.size(); ++c) {
      CChara& chara = Charas[c];
      std::int32_t v = 0;
      bool listEnded = false;
      while (!listEnded) {
        batch.clear();
        std::optional<std::u16string> error;
        for (; batch.size() < kBatch && v <= static_cast<std::int32_t>(kMaxCount); ++v) {
          std::u16string_view vote = chara.ReadVote(static_cast<std::int16_t>(v));
          if (vote.empty()) break;
          std::optional<VoteParts> parts = SplitVote(vote);
          if (!parts) {
            error = messages::VoteWithoutHyphen(input_, voteLines_[c].LineOf(v), chara.Name, vote);
            break;
          }
          auto log = firstLog_.find(parts->key);
          if (log == firstLog_.end()) continue;
          std::optional<std::int16_t> index = ParsePostIndex(parts->index);
          if (!index) {
            error = messages::BadPostIndex(input_, voteLines_[c].LineOf(v), chara.Name, vote);
            break;
          }
          const CRes& found = Logs[log->second];
          found.PrefetchTime(*index);
          batch.push_back({&found, *index});
        }
        listEnded = batch.size() < kBatch;
        for (const Match& match : batch) chara.AddTime(match.log->ReadTime(match.index));
        if (error) return Fail(*error);
      }
    }
    return true;
  }

  void WriteTable() {
    std::u16string row = u"Charactor";
    for (const CChara& chara : Charas) row.append(u"\t").append(chara.Name);
    table_->Write(row);
    table_->WriteLine();
    for (std::int16_t h = 0; h < 24; ++h) {
      row = ToDecimal(h) + u":00";
      for (const CChara& chara : Charas) row.append(u"\t").append(ToDecimal(chara.ReadTV(h)));
      table_->Write(row);
      table_->WriteLine();
    }
  }

  std::u16string_view input_;
  std::u16string_view output_;
  WindowServices& window_;
  TextFiles& files_;
  RunOptions options_;

  std::unique_ptr<TextReader> control_;
  std::unique_ptr<TextWriter> table_;
  std::int64_t lineNumber_ = 0;  // lines of the control file read so far
  std::u16string folder_;
  std::u16string title_;
  std::vector<std::u16string> Keys;
  std::vector<CChara> Charas;
  std::vector<VoteLines> voteLines_;     // per character
  std::vector<std::size_t> voteCounts_;  // per character: every piece of its vote lines
  std::vector<CRes> Logs;
  std::unordered_map<std::u16string, std::size_t, KeyHash, std::equal_to<>> firstLog_;
};

}  // namespace

RunOutcome Run(std::u16string_view inputPath, std::u16string_view outputPath,
               WindowServices& window, TextFiles& files, RunOptions options) {
  return RunPass(inputPath, outputPath, window, files, options).Execute();
}

}  // namespace kelvora
