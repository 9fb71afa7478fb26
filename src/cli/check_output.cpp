/*
 * Handles the options of the check, runs it after the tally and writes what it found.
 * TakeCheckOption gathers the request one argument at a time, CheckAfterRun turns the finished run
 * into a PollCheck, and WriteCheck sends its tables to files or stdout and its summary to stderr.
 * Rows stream from the report functions straight to the output through a sink, so no whole table
 * is held here.
 */
#include "cli/check_output.h"

#include <new>
#include <ostream>
#include <utility>

#include "check/per_post.h"
#include "check/report.h"
#include "cli/stdout_result.h"
#include "cli/written_option.h"
#include "platform/text_join.h"
#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {
namespace {

// Writes one table's rows, as `rows` gives them, to its file or to stdout for "-".
bool WriteTable(const std::function<void(const check::RowSink&)>& rows, std::u16string_view path,
                std::u16string_view what, std::u16string_view input, std::u16string_view output,
                CliContext& context) {
  FileResult why;
  if (path == u"-") {
    BeginStdout(context.out);
    rows([&](const check::Row& row) {
      std::string line = check::Utf8TsvRow(row);
      if (context.outIsTerminal) {  // the line's own break stays a break
        line.pop_back();
        line = ToUtf8(messages::Visible(FromUtf8(line))) + '\n';
      }
      context.out << line;
    });
    // On failure control runs on to the message at the end: for "-" no writer is made, and why
    // holds the reason.
    if ((why = EndStdout(context.out))) return true;
  }
  // Writing over the control file or the table would lose them.
  const bool clobbers = path != u"-" && (context.files.SameTarget(path, input) ||
                                         context.files.SameTarget(path, output));
  // When the path is the control file or the table, CreateTextFile is not called at all, so that
  // file stays untouched.
  std::unique_ptr<TextWriter> writer =
      clobbers || path == u"-" ? nullptr : context.files.CreateTextFile(path, why);
  if (writer) {
    rows([&](const check::Row& row) { check::WriteTsvRow(row, *writer); });
    why = writer->Commit();
    if (why) return true;
  }
  context.err << ToUtf8(Join({what,
                              clobbers ? u"を Input file か Output file に書くことはできません"
                                       : u"を書き込めません",
                              u"\nファイル: ", messages::PathExcerpt(path),
                              messages::ReasonLine(why)}))
              << '\n';
  return false;
}

}  // namespace

// Returns true with taken false for an argument that belongs to someone else, true with taken set
// for one dealt with, and false with the problem filled in. The problem must be empty on entry,
// since the last line judges success by it.
bool TakeCheckOption(const std::vector<std::string>& args, std::size_t& i, CheckRequest& request,
                     bool& taken, std::string& problem) {
  taken = false;
  WrittenOption option = SplitOption(args[i]);
  const std::string& name = option.name;
  if (name != "--report" && name != "--votes" && name != "--poll-date") return true;
  taken = true;
  if (std::optional<std::string> missing = NeedValue(args, i, option)) {
    problem = std::move(*missing);
    return false;
  }
  const std::string& value = *option.value;
  // Marks the check as wanted by the user, which decides whether CheckAfterRun reports a lack of
  // memory.
  request.asked = true;
  if (name == "--poll-date") {
    request.pollDate = check::ParseDate(FromUtf8(value));
    if (!request.pollDate) problem = "--poll-date は YYYY/MM/DD の形で指定してください: " + value;
  } else {
    (name == "--report" ? request.report : request.votes) = PathFromBytes(value);
    // Two unset paths would compare equal, so report must be set first. The test runs after either
    // option and so works in both orders; it compares the paths as written.
    if (request.report && request.report == request.votes) {
      problem = *request.report == u"-"
                    ? "--report と --votes の両方を標準出力 (-) にはできません"
                    : "--report と --votes に同じファイルが指定されています: " + value;
    }
  }
  return problem.empty();
}

// An empty result means that memory ran out; other exceptions go on to the caller.
std::optional<check::PollCheck> CheckAfterRun(const RunResult& run, const CheckRequest& request,
                                              std::u16string_view input, CliContext& context) {
  try {
    const int perPost = check::PerPostOfControlFile(context.files, input);
    return check::CheckRun(run, context.files, {request.pollDate, perPost});
  } catch (const std::bad_alloc&) {
    // The table is written already; the outputs after the check are still tried. A check
    // that was not asked for only leaves its line out.
    if (request.asked) {
      context.err << ToUtf8(Join({u"メモリが足りないため検票できません\nファイル: ",
                                  messages::PathExcerpt(input)}))
                  << '\n';
    }
    return std::nullopt;
  }
}

bool WriteCheck(const check::PollCheck& poll, const CheckRequest& request,
                std::u16string_view input, std::u16string_view output, CliContext& context) {
  bool written = true;
  if (request.report) {
    // The &= still makes the call when an earlier table failed, so a bad report path does not cost
    // the user the list of votes.
    written &= WriteTable(
        [&](const check::RowSink& sink) { check::FindingRows(poll.result.findings, sink); },
        *request.report, u"検票の表", input, output, context);
  }
  if (request.votes) {
    written &= WriteTable(
        [&](const check::RowSink& sink) { check::VoteRows(poll.record, poll.scans, sink); },
        *request.votes, u"票の一覧", input, output, context);
  }
  // Goes to stderr, so a table sent to stdout stays free of other lines. It is printed even if a
  // table failed; the return value speaks for the tables alone.
  for (const std::u16string& line : check::SummaryLines(poll.result)) {
    context.err << ToUtf8(line) << '\n';
  }
  return written;
}

}  // namespace kelvora
