#include "run/run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "chara/cchara.h"
#include "chara/decimal_text.h"
#include "logs/cres.h"
#include "platform/cp932.h"
#include "run/control_lines.h"
#include "run/messages.h"
#include "run/parallel_for.h"
#include "run/work_queue.h"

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
  void Add(std::size_t firstVote, std::int64_t line) { starts_.emplace_back(firstVote, line); }
  std::int64_t LineOf(std::size_t vote) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), vote,
                                  [](std::size_t v, const auto& start) { return v < start.first; });
    return after == starts_.begin() ? 0 : std::prev(after)->second;
  }

 private:
  std::vector<std::pair<std::size_t, std::int64_t>> starts_;
};

// A character's vote lines as read, not yet cut into votes: the reading thread only classifies
// lines and counts votes, and a worker does the rest.
struct PendingVotes {
  struct Line {
    std::size_t end;  // where the line ends in `bytes`
    std::int64_t number;
    bool ascii;
  };
  std::string bytes;
  std::vector<Line> lines;
};

// A character whose votes are all read, handed to a worker to be matched.
struct MatchJob {
  CChara* chara;
  VoteLines* lines;
  std::optional<std::u16string>* error;
  PendingVotes* pending;
};

class RunPass {
 public:
  RunPass(std::u16string_view input, std::u16string_view output, WindowServices& window,
          TextFiles& files, RunOptions options)
      : input_(input), output_(output), window_(window), files_(files), options_(options) {}

  void Fill(RunResult& result) const {
    result.folder = folder_;
    result.title = title_;
    result.keys = Keys;
    for (const CRes& log : Logs) {
      result.logPaths.push_back(log.FileName);
      result.logLines.push_back(log.LineCount());
    }
    for (std::size_t i = 0; i < Charas.size(); ++i) {
      CharacterResult& chara = result.characters.emplace_back();
      chara.name = Charas[i].Name;
      chara.line = charaLines_[i];
      for (std::int16_t h = 0; h < 24; ++h) chara.tallies[h] = Charas[i].ReadTV(h);
    }
  }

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

    if (!ReadHeader()) return RunOutcome::kStopped;
    // The logs need only the keys, so they are read while the rest of the control file is, and
    // a character's votes are matched as soon as the next character line shows they are all
    // read. When several things are wrong, the first fault of the control file is reported
    // before any fault of a log, and that before any fault of a vote.
    logs_ = std::async(std::launch::async, [this] { LoadLogs(); }).share();
    bool parsed = false;
    {
      WorkQueue<MatchJob> matcher(MatchWorkers(), [this](MatchJob job) { Match(job); });
      parsed = ReadCharacters(matcher);
      matcher.Finish();
    }
    logs_.get();
    if (!parsed) return RunOutcome::kStopped;
    ParallelFor(deferred_.size(), [this](std::size_t i) { MatchLoaded(deferred_[i]); });
    if (!CheckLogs() || !CheckVotes()) return RunOutcome::kStopped;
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

  // Whether another of the first four lines, which every control file must have, is there.
  bool RequiredLineFollows() {
    if (!control_->AtEndOfStream()) return true;
    return Fail(control_->ok() ? messages::TooFewLines(input_, lineNumber_)
                               : messages::CannotReadInput(input_));
  }

  bool ReadRequiredLine(std::u16string& line) {
    if (!RequiredLineFollows()) return false;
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
  bool ReadCharacters(WorkQueue<MatchJob>& matcher) {
    // Lines are kept as bytes and decoded only where their text is needed: most are vote lines
    // of ASCII alone, whose votes are cut straight from the bytes.
    std::string line;
    if (!RequiredLineFollows()) return false;
    line.assign(control_->ReadLineBytes());
    ++lineNumber_;
    // The line just read is interpreted only once another follows: the last one never is.
    while (!control_->AtEndOfStream()) {
      if (!Interpret(line, matcher)) return false;
      line.assign(control_->ReadLineBytes());
      ++lineNumber_;
    }
    if (!control_->ok()) return Fail(messages::CannotReadInput(input_));
    HandOver(matcher);
    return true;
  }

  // The last character's votes are all read: they can be matched.
  void HandOver(WorkQueue<MatchJob>& matcher) {
    if (!Charas.empty()) {
      matcher.Push({&Charas.back(), &voteLines_.back(), &voteErrors_.back(), &pending_.back()});
    }
  }

  bool Interpret(std::string_view bytes, WorkQueue<MatchJob>& matcher) {
    // The marker's characters have one encoding each, so a line whose bytes lack it is no
    // character line; ", " is ASCII, found in the bytes exactly where it is in the text.
    static const std::string marker = EncodeCp932(u"キャラクター");
    const bool ascii = IsAsciiOnly(bytes);
    if (!ascii && bytes.find(marker) != std::string_view::npos) {
      const std::u16string line = DecodeCp932(bytes);
      if (IsCharacterLine(line)) return StartCharacter(line, matcher);
    }
    if (!IsVoteLine(bytes)) return true;  // neither kind: ignored
    if (Charas.empty()) {
      return Fail(messages::VoteBeforeCharacter(input_, lineNumber_, DecodeCp932(bytes)));
    }
    // Counting the votes is all the limit needs; cutting them is left to the worker.
    const std::size_t votes = CountVoteSeparators(bytes);
    if (votes_ + votes > kMaxCount) {
      return Fail(messages::TooManyVotes(input_, lineNumber_, Charas.back().Name));
    }
    votes_ += votes;
    PendingVotes& pending = pending_.back();
    pending.bytes.append(bytes);
    pending.lines.push_back({pending.bytes.size(), lineNumber_, ascii});
    return true;
  }

  bool StartCharacter(std::u16string_view line, WorkQueue<MatchJob>& matcher) {
    if (Charas.size() == kMaxCount) {
      return Fail(messages::TooManyCharacters(input_, lineNumber_, line));
    }
    std::u16string_view name = CharacterName(line);
    // A TAB would split the name into two cells of the table and shift every column after it.
    if (name.find(u'\t') != std::u16string_view::npos) {
      return Fail(messages::TabInName(input_, lineNumber_, line));
    }
    HandOver(matcher);
    CChara& chara = Charas.emplace_back();
    chara.Init();
    chara.Name = name;
    charaLines_.push_back(lineNumber_);
    voteLines_.emplace_back();
    voteErrors_.emplace_back();
    pending_.emplace_back();
    votes_ = 0;
    return true;
  }

  // The logs are independent of each other, so several are read at once. Runs beside the
  // reading of the control file: it touches only Keys, folder_, Logs, logErrors_, firstLog_.
  void LoadLogs() {
    Logs.resize(Keys.size());
    logErrors_.assign(Keys.size(), LogError::kNone);
    ParallelFor(Keys.size(), [&](std::size_t i) {
      CRes& log = Logs[i];
      log.SetFileName(folder_, Keys[i]);
      logErrors_[i] = log.ReadDatFile(files_, options_.scan);
      if (logErrors_[i] == LogError::kNone) log.Transfar();
    });
    logsLoaded_ =
        std::count(logErrors_.begin(), logErrors_.end(), LogError::kNone) == std::ssize(logErrors_);
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      firstLog_.emplace(Logs[i].DatKey, i);  // an equal key later on never replaces the first
    }
  }

  // The first log that failed, in key order, is the one reported.
  bool CheckLogs() {
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      if (logErrors_[i] != LogError::kNone) {
        return Fail(messages::LogFailed(logErrors_[i], Logs[i].FileName, Logs[i].DatKey));
      }
    }
    return true;
  }

  // The first character with a bad vote, in control-file order, is the one reported.
  bool CheckVotes() {
    for (const std::optional<std::u16string>& error : voteErrors_) {
      if (error) return Fail(*error);
    }
    return true;
  }

  // Cuts a character's vote lines into votes, in order, and gives back their bytes.
  static void AddVotes(CChara& chara, VoteLines& lines, PendingVotes& pending) {
    std::size_t start = 0;
    std::size_t votes = 0;
    std::u16string vote;
    auto add = [&](std::u16string_view piece) {
      chara.AddVote(piece);
      ++votes;
      return true;
    };
    for (const PendingVotes::Line& line : pending.lines) {
      lines.Add(votes, line.number);
      std::string_view bytes = std::string_view(pending.bytes).substr(start, line.end - start);
      start = line.end;
      if (!line.ascii) {
        ForEachVote(std::u16string_view(DecodeCp932(bytes)), add);
        continue;
      }
      ForEachVote(bytes, [&](std::string_view piece) {
        vote.assign(piece.begin(), piece.end());  // ASCII: each byte is its own character
        return add(vote);
      });
    }
    pending = PendingVotes();
  }

  static std::size_t MatchWorkers() {
    const std::size_t cores = std::thread::hardware_concurrency();
    return std::min<std::size_t>(8, cores > 1 ? cores - 1 : 0);
  }

  // On a worker: waits for the logs, matches one character's votes, computes its tallies and
  // gives back the memory of its votes.
  void Match(MatchJob job) {
    AddVotes(*job.chara, *job.lines, *job.pending);
    // While the logs are still being read, the job waits its turn and the worker goes on to
    // cut the next character's votes.
    std::shared_future<void> logs = logs_;  // a copy of its own for this thread
    if (logs.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      std::lock_guard lock(deferredMutex_);
      deferred_.push_back(job);
      return;
    }
    MatchLoaded(job);
  }

  // Matches a character whose votes are cut, once the logs are read.
  void MatchLoaded(const MatchJob& job) {
    if (!logsLoaded_) return;
    *job.error = MatchVotesOf(*job.chara, *job.lines);
    job.chara->ReleaseVotes();
    job.chara->Translate1();
  }

  // A vote list ends at its first empty vote; votes into no listed thread add no time.
  // Votes are looked up a batch at a time, so that the times they need, which lie anywhere in
  // the logs, are fetched from memory together. Gives the message of the first bad vote.
  std::optional<std::u16string> MatchVotesOf(CChara& chara, const VoteLines& lines) {
    struct Match {
      const CRes* log;
      std::int16_t index;
    };
    constexpr std::size_t kBatch = 32;
    Match batch[kBatch];
    std::int32_t v = 0;
    for (;;) {
      std::size_t size = 0;
      std::optional<std::u16string> error;
      bool listEnded = true;
      for (; v <= static_cast<std::int32_t>(kMaxCount); ++v) {
        if (size == kBatch) {
          listEnded = false;
          break;
        }
        std::u16string_view vote = chara.ReadVote(static_cast<std::int16_t>(v));
        if (vote.empty()) break;
        std::optional<VoteParts> parts = SplitVote(vote);
        if (!parts) {
          error = messages::VoteWithoutHyphen(input_, lines.LineOf(v), chara.Name, vote);
          break;
        }
        auto log = firstLog_.find(parts->key);
        if (log == firstLog_.end()) continue;
        std::optional<std::int16_t> index = ParsePostIndex(parts->index);
        if (!index) {
          error = messages::BadPostIndex(input_, lines.LineOf(v), chara.Name, vote);
          break;
        }
        const CRes& found = Logs[log->second];
        found.PrefetchTime(*index);
        batch[size++] = {&found, *index};
      }
      for (std::size_t k = 0; k < size; ++k) chara.AddTime(batch[k].log->ReadTime(batch[k].index));
      if (error || listEnded) return error;
    }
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
  // Deques, so that a character handed to a worker stays in place while more are added.
  std::deque<CChara> Charas;
  std::vector<std::int64_t> charaLines_;
  std::deque<VoteLines> voteLines_;                       // per character
  std::deque<std::optional<std::u16string>> voteErrors_;  // per character: its first bad vote
  std::deque<PendingVotes> pending_;                      // per character, until it is matched
  std::mutex deferredMutex_;
  std::vector<MatchJob> deferred_;  // cut before the logs were read: matched after
  std::size_t votes_ = 0;  // the last character's votes so far: every piece of its vote lines
  std::vector<CRes> Logs;
  std::vector<LogError> logErrors_;
  bool logsLoaded_ = false;
  std::shared_future<void> logs_;
  std::unordered_map<std::u16string, std::size_t, KeyHash, std::equal_to<>> firstLog_;
};

}  // namespace

RunResult Run(std::u16string_view inputPath, std::u16string_view outputPath, WindowServices& window,
              TextFiles& files, RunOptions options) {
  RunPass pass(inputPath, outputPath, window, files, options);
  RunResult result;
  result.outcome = pass.Execute();
  pass.Fill(result);
  return result;
}

}  // namespace kelvora
