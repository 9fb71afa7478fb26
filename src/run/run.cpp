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

class RunPass {
 public:
  RunPass(std::u16string_view input, std::u16string_view output, WindowServices& window,
          TextFiles& files)
      : input_(input), output_(output), window_(window), files_(files) {}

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
      CChara& chara = Charas.emplace_back();
      chara.Init();
      chara.Name = CharacterName(line);
      voteLines_.emplace_back();
      return true;
    }
    if (!IsVoteLine(line)) return true;
    if (Charas.empty()) return Fail(messages::VoteBeforeCharacter(input_, lineNumber_, line));
    CChara& chara = Charas.back();
    std::vector<std::int64_t>& lines = voteLines_.back();
    return ForEachVote(line, [&](std::u16string_view vote) {
      if (lines.size() == kMaxCount) {
        return Fail(messages::TooManyVotes(input_, lineNumber_, chara.Name));
      }
      chara.AddVote(vote);
      lines.push_back(lineNumber_);
      return true;
    });
  }

  bool LoadLogs() {
    Logs.resize(Keys.size());
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      CRes& log = Logs[i];
      log.SetFileName(folder_, Keys[i]);
      LogError error = log.ReadDatFile(files_);
      if (error != LogError::kNone) {
        return Fail(messages::LogFailed(error, log.FileName, log.DatKey));
      }
      log.Transfar();
      firstLog_.emplace(log.DatKey, i);  // an equal key later on never replaces the first
    }
    return true;
  }

  // A vote list ends at its first empty vote; votes into no listed thread add no time.
  bool MatchVotes() {
    for (std::size_t c = 0; c < Charas.size(); ++c) {
      CChara& chara = Charas[c];
      for (std::int32_t v = 0; v <= static_cast<std::int32_t>(kMaxCount); ++v) {
        std::u16string vote = chara.ReadVote(static_cast<std::int16_t>(v));
        if (vote.empty()) break;
        std::optional<VoteParts> parts = SplitVote(vote);
        if (!parts) {
          return Fail(messages::VoteWithoutHyphen(input_, voteLines_[c][v], chara.Name, vote));
        }
        auto log = firstLog_.find(std::u16string(parts->key));
        if (log == firstLog_.end()) continue;
        std::optional<std::int16_t> index = ParsePostIndex(parts->index);
        if (!index) return Fail(messages::BadPostIndex(input_, voteLines_[c][v], chara.Name, vote));
        chara.AddTime(Logs[log->second].ReadTime(*index));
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

  std::unique_ptr<TextReader> control_;
  std::unique_ptr<TextWriter> table_;
  std::int64_t lineNumber_ = 0;  // lines of the control file read so far
  std::u16string folder_;
  std::u16string title_;
  std::vector<std::u16string> Keys;
  std::vector<CChara> Charas;
  std::vector<std::vector<std::int64_t>> voteLines_;  // the control-file line of every vote
  std::vector<CRes> Logs;
  std::unordered_map<std::u16string, std::size_t> firstLog_;
};

}  // namespace

RunOutcome Run(std::u16string_view inputPath, std::u16string_view outputPath,
               WindowServices& window, TextFiles& files) {
  return RunPass(inputPath, outputPath, window, files).Execute();
}

}  // namespace kelvora
