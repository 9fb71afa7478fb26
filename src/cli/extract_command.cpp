/*
 * Reads the extraction's options and runs the extraction. TakeExtractOptions goes through the
 * arguments, hands each value to Take, which checks and stores it, and leaves the other arguments
 * in the list for the caller's own loop. RunExtract needs the request filled that way: it adds the
 * skeleton's path and the callback that prints the list, calls Extract, and turns the outcome into
 * an exit status.
 */
#include "cli/extract_command.h"

#include <algorithm>
#include <ostream>

#include "check/post_fields.h"
#include "cli/stdout_result.h"
#include "cli/terminal_services.h"
#include "cli/written_option.h"
#include "extract/extract.h"
#include "extract/extract_messages.h"
#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {
namespace {

// The message for --per-post in Take writes this number out, and ParseCount's limit of five digits
// fits it; a change here touches both.
constexpr int kMostPerPost = 32767;

// Five digits at most keep the sum at 99999 or below, so it cannot overflow; the range check then
// turns away 0 and 32768. Signs and spaces are refused. Leading zeros count as digits: "00012"
// gives 12, "000012" nothing.
std::optional<int> ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMostPerPost) return std::nullopt;
  return value;
}

// Looks ahead through the list, because --poll-date may stand before --extract and its owner must
// be known when it is reached. The "=" in the prefix keeps "--extract-list=x" from matching.
bool HasExtract(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--extract" || arg.rfind("--extract=", 0) == 0) return true;
  }
  return false;
}

// Takes one option's value; the usage error's text when it is wrong.
std::optional<std::string> Take(const std::string& name, const std::string& value,
                                extract::ExtractOptions& options) {
  const std::u16string text = FromUtf8(value);
  if (name == "--extract") {
    // Made from `value` and not from `text`, so that the name's bytes are kept even where they are
    // no UTF-8.
    options.outputPath = PathFromBytes(value);
  } else if (name == "--extract-list") {
    // "-" is stored as it is, since RunExtract compares the path with it to choose stdout.
    options.listPath = value == "-" ? std::u16string(u"-") : PathFromBytes(value);
  } else if (name == "--poll-date") {
    // The same dates as the check's --poll-date, written as the extraction writes them.
    const std::optional<check::PostDate> date = check::ParseDate(text);
    if (!date) return "--poll-date は YYYY/MM/DD の形で指定してください: " + value;
    options.pollDate = check::DateText(*date);
  } else if (name == "--open" || name == "--close") {
    const std::optional<std::int32_t> clock = extract::ParseClock(text);
    if (!clock)
      return name + " は H:MM:SS (0:00:00 から 23:59:59) の形で指定してください: " + value;
    (name == "--open" ? options.openSeconds : options.closeSeconds) = *clock;
  } else if (name == "--per-post") {
    const std::optional<int> count = ParseCount(value);
    if (!count) return "--per-post には 1 から 32767 の数を指定してください: " + value;
    options.perPost = *count;
  } else if (name == "--markers") {
    const std::optional<extract::Markers> markers = extract::ParseMarkers(text);
    if (!markers) return "--markers はスペースなしの 開き,閉じ の形で指定してください: " + value;
    options.openMarker = markers->open;
    options.closeMarker = markers->close;
  } else if (name == "--code") {
    if (!extract::IsCodePattern(text)) return "--code の正規表現が正しくありません: " + value;
    options.codePattern = text;
  } else if (name == "--revote") {
    const std::optional<extract::Revote> revote = extract::ParseRevote(text);
    if (!revote) return "--revote には first か superset を指定してください: " + value;
    options.revote = *revote;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TakeExtractOptions(std::vector<std::string>& args,
                                              ExtractRequest& request) {
  // A name added here needs a branch in Take as well, or its value is accepted and dropped.
  // --poll-date is left out because the vote check has an option of that name.
  static const std::string kValued[] = {"--extract", "--per-post", "--markers", "--code",
                                        "--revote",  "--open",     "--close",   "--extract-list"};
  const bool extracting = HasExtract(args);
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // The "--" is handed on too, so that the caller's loop also stops reading options there.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    WrittenOption option = SplitOption(args[i]);
    const std::string& name = option.name;
    if (name == "--strict") {
      if (option.value) return "--strict には値を付けません";
      request.options.strict = true;
      if (request.firstOther.empty()) request.firstOther = name;
      continue;
    }
    const bool valued =
        std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
    if (!valued && !(extracting && name == "--poll-date")) {
      // INPUT, --yes and a --poll-date without --extract reach the caller this way, in their old
      // order.
      rest.push_back(args[i]);
      continue;
    }
    // Once this finds no problem, `option.value` is relied on to be set, for "--per-post=3" and
    // "--per-post 3" alike.
    if (std::optional<std::string> problem = NeedValue(args, i, option)) return problem;
    const std::string& value = *option.value;
    if (name == "--extract") {
      // Only --extract is refused a second time; another valued option given twice keeps its later
      // value.
      if (request.asked) return "--extract が 2 つあります: " + value;
      request.asked = true;
    } else if (request.firstOther.empty() && name != "--poll-date") {
      request.firstOther = name;
    }
    if (std::optional<std::string> problem = Take(name, value, request.options)) return problem;
  }
  if (!request.asked && !request.firstOther.empty()) {
    return request.firstOther + " は --extract OUT と一緒に使います";
  }
  // Compared only after the loop, as the two may come in either order or one may keep its default.
  // With the usage's default close of 23:00:59, `--open 23:30:00` alone is refused; equal times
  // pass.
  if (request.asked && request.options.openSeconds > request.options.closeSeconds) {
    return "--open の時刻が --close より後です";
  }
  // Reached only without a problem: after a usage error the caller's list is unchanged, though
  // `request` may be partly filled.
  args = std::move(rest);
  return std::nullopt;
}

int RunExtract(ExtractRequest& request, std::u16string_view input, CliContext& context,
               TerminalServices& terminal) {
  request.options.skeletonPath = input;
  const bool toStdout = request.options.listPath == u"-";
  if (toStdout) BeginStdout(context.out);
  // A row has to arrive with its one-byte line break: the terminal's branch cuts the last byte
  // without looking at it, and an empty row would break the precondition of remove_suffix.
  request.options.listToStream = [&](std::string_view row) {
    if (!context.outIsTerminal) {
      context.out << row;
      return;
    }
    // As the check's rows on a terminal: control characters shown, the row's own break kept.
    row.remove_suffix(1);
    context.out << ToUtf8(messages::Visible(FromUtf8(row))) << '\n';
  };
  const extract::ExtractSummary summary =
      extract::Extract(request.options, terminal, context.files);
  for (const std::u16string& line : extract::SummaryLines(summary)) {
    context.err << ToUtf8(line) << '\n';
  }
  // Only a finished run is asked about stdout, since another outcome already decides the status.
  // The summary is on stderr by now, so it is seen even when the list failed.
  if (toStdout && summary.outcome == RunOutcome::kFinished) {
    if (const FileResult listed = EndStdout(context.out); !listed) {
      context.err << ToUtf8(extract::CannotWriteList(u"-", messages::ReasonLine(listed))) << '\n';
      return kExitStopped;
    }
  }
  switch (summary.outcome) {
    case RunOutcome::kFinished:
      return kExitFinished;
    case RunOutcome::kDeclined:
      return kExitDeclined;
    case RunOutcome::kStopped:
      break;
  }
  return kExitStopped;
}

}  // namespace kelvora
