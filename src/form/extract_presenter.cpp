/*
 * The boxes' text is what a run works from: Load and the two pickers write it, ReadOptions parses
 * it back, and RunNow hands the parsed options to extraction_. A refused box or an extraction that
 * stops ends the run early, so generated_ changes only after a finished one. Load, the pickers and
 * Run go through Guard; ReadOptions and Refuse have no barrier of their own, so a throw in them
 * reaches their caller.
 */
#include "form/extract_presenter.h"

#include "form/event_guard.h"
#include "form/view_services.h"
#include "run/messages.h"

namespace kelvora {
namespace {

constexpr int kMostPerPost = 999;

// A whole number of 1 … kMostPerPost in ASCII digits.
std::optional<int> ParsePerPost(std::u16string_view text) {
  // At most three digits, so the sum below cannot overflow. Leading zeros pass: "007" gives 7,
  // while "000" gets as far as the range test and is refused there.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < 1 || value > kMostPerPost) return std::nullopt;
  return value;
}

}  // namespace

std::u16string_view ExtractFieldName(ExtractField field) {
  std::u16string_view caption = kExtractFieldCaptions[static_cast<std::size_t>(field)];
  // Cuts at the mnemonic: "出力(&O):" gives "出力". The view points into the constant caption, so it
  // stays valid after the return.
  return caption.substr(0, caption.find(u"(&"));
}

std::u16string ExtractedBeside(std::u16string_view skeleton) {
  if (skeleton.empty()) return {};
  const std::size_t slash = skeleton.find_last_of(u"\\/");
  const std::size_t dot = skeleton.find_last_of(u'.');
  // A dot in a folder's name, or right after the last slash, starts no ending: "C:\a.b\base"
  // becomes "C:\a.b\base_抽出.txt", while "C:\a.b\base.ini" becomes "C:\a.b\base_抽出.ini".
  const bool hasEnding =
      dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash + 1);
  if (!hasEnding) return std::u16string(skeleton) + u"_抽出.txt";
  return std::u16string(skeleton.substr(0, dot)) + u"_抽出" + std::u16string(skeleton.substr(dot));
}

void ExtractPresenter::Load(std::u16string_view skeleton, std::u16string_view output) {
  Guard(view_, [&] {
    view_.SetFieldText(ExtractField::kSkeleton, skeleton);
    view_.SetFieldText(ExtractField::kOutput, output);
    view_.SetFieldText(ExtractField::kPollDate, u"");
    view_.SetFieldText(ExtractField::kOpen, extract::ClockText(extract::kDefaultOpen));
    view_.SetFieldText(ExtractField::kClose, extract::ClockText(extract::kDefaultClose));
    view_.SetFieldText(ExtractField::kPerPost, u"1");
    view_.SetFieldText(ExtractField::kMarkers, std::u16string(extract::kDefaultOpenMarker) + u"," +
                                                   std::u16string(extract::kDefaultCloseMarker));
    view_.ClearStatus();
  });
}

void ExtractPresenter::PickSkeleton() {
  Guard(view_, [&] {
    std::optional<std::u16string> file =
        view_.OpenFile(view_.FieldText(ExtractField::kSkeleton), kControlFileFilters, 0);
    if (!file) return;
    view_.SetFieldText(ExtractField::kSkeleton, *file);
    // Replaces whatever the output box held, typed text included; a cancelled dialog has returned
    // above and leaves both boxes alone.
    view_.SetFieldText(ExtractField::kOutput, ExtractedBeside(*file));
  });
}

void ExtractPresenter::PickOutput() {
  Guard(view_, [&] {
    std::optional<SaveChoice> choice =
        view_.SaveFile(view_.FieldText(ExtractField::kOutput), kControlFileFilters, 0);
    if (choice) view_.SetFieldText(ExtractField::kOutput, choice->file);
  });
}

void ExtractPresenter::Refuse(ExtractField field, std::u16string_view problem, bool quote) {
  std::u16string text(problem);
  // The two required paths are refused only when empty, with nothing to quote, so they pass false.
  if (quote) {
    text += u"\n";
    text += ExtractFieldName(field);
    text += u": " + messages::Excerpt(view_.FieldText(field));
  }
  view_.Message(text);
  // Focus moves last, so the user is in the refused box once the message has closed.
  view_.FocusField(field);
}

// Reads the boxes in their order on screen and returns at the first refusal, so one attempt shows
// one message at most.
std::optional<extract::ExtractOptions> ExtractPresenter::ReadOptions() {
  using F = ExtractField;
  extract::ExtractOptions options;
  options.skeletonPath = view_.FieldText(F::kSkeleton);
  if (options.skeletonPath.empty()) {
    Refuse(F::kSkeleton, u"ひな形の設定ファイルを指定してください", false);
    return std::nullopt;
  }
  options.outputPath = view_.FieldText(F::kOutput);
  if (options.outputPath.empty()) {
    Refuse(F::kOutput, u"出力する設定ファイルを指定してください", false);
    return std::nullopt;
  }
  // An empty date skips the parser and leaves pollDate as ExtractOptions initialises it.
  if (const std::u16string date = view_.FieldText(F::kPollDate); !date.empty()) {
    const std::optional<std::u16string> parsed = extract::ParseDate(date);
    if (!parsed) {
      Refuse(F::kPollDate, u"投票日が正しくありません (YYYY/MM/DD、空欄なら自動)");
      return std::nullopt;
    }
    options.pollDate = *parsed;
  }
  const std::optional<std::int32_t> open = extract::ParseClock(view_.FieldText(F::kOpen));
  if (!open) {
    Refuse(F::kOpen, u"開始時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)");
    return std::nullopt;
  }
  const std::optional<std::int32_t> close = extract::ParseClock(view_.FieldText(F::kClose));
  if (!close) {
    Refuse(F::kClose, u"締切時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)");
    return std::nullopt;
  }
  // Only a strictly later opening is refused: 9:00:00 to 9:00:00 passes, 20:00:00 to 8:00:00 does
  // not. Both times go into the message, which Refuse, quoting a single box, could not do.
  if (*open > *close) {
    view_.Message(u"開始時刻が締切時刻より後です\n開始時刻: " + extract::ClockText(*open) +
                  u"\n締切時刻: " + extract::ClockText(*close));
    view_.FocusField(F::kOpen);
    return std::nullopt;
  }
  options.openSeconds = *open;
  options.closeSeconds = *close;
  const std::optional<int> perPost = ParsePerPost(view_.FieldText(F::kPerPost));
  if (!perPost) {
    Refuse(F::kPerPost, u"1レスの票数が正しくありません (1 から 999 の数字)");
    return std::nullopt;
  }
  options.perPost = *perPost;
  const std::optional<extract::Markers> markers =
      extract::ParseMarkers(view_.FieldText(F::kMarkers));
  if (!markers) {
    Refuse(F::kMarkers, u"票の印が正しくありません (始め,終わり の形で空白なし。例: <<,>>)");
    return std::nullopt;
  }
  options.openMarker = markers->open;
  options.closeMarker = markers->close;
  return options;
}

void ExtractPresenter::Run() {
  Guard(view_, [&] { RunNow(); });
}

void ExtractPresenter::RunNow() {
  // Comes before ClearStatus, so a refused box leaves the previous summary in sight.
  const std::optional<extract::ExtractOptions> options = ReadOptions();
  if (!options) return;
  extract::ExtractSummary summary;
  {
    ViewServices<ExtractView> services(view_);
    // Ends with the block: the cursor is normal again before the summary is printed, and also
    // before Guard shows its box when the extraction throws.
    BusyScope<ExtractView> busy(view_);
    view_.ClearStatus();
    summary = extraction_(*options, services, files_);
  }
  if (summary.outcome != RunOutcome::kFinished) return;  // the extraction said why
  for (const std::u16string& line : extract::SummaryLines(summary)) view_.PrintLine(line);
  view_.PrintLine(u"閉じると、作った設定ファイルが Input file に入ります (実行で表を作れます)");
  // Set last, so a later attempt that stops or throws still leaves the file of the earlier
  // finished one to be handed over.
  generated_ = options->outputPath;
}

}  // namespace kelvora
