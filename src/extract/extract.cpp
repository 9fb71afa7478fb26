/*
 * Runs an extraction from the checked options to the committed files and the summary. Execute
 * reads the skeleton, then the logs it names, puts the posts in time order, settles the poll date,
 * has the posts decided, and only then creates the output and the optional list. A step that
 * cannot go on throws Stop with the text for the user, which Extract catches and shows. The
 * decided posts stay in `posts` for the whole of Execute, while the time-ordered list that the
 * later steps share only points at them.
 */
#include "extract/extract.h"

#include <new>
#include <regex>

#include "check/report.h"
#include "extract/control_writer.h"
#include "extract/extract_list.h"
#include "extract/extract_logs.h"
#include "extract/extract_messages.h"
#include "extract/name_matcher.h"
#include "extract/post_decision.h"
#include "extract/skeleton.h"
#include "platform/decimal_text.h"
#include "platform/utf8.h"
#include "run/messages.h"
#include "run/parallel_for.h"

namespace kelvora::extract {
namespace {

// Thrown by the steps below and caught in Extract, so no step has to hand a failure back through
// its callers.
struct Stop {
  std::u16string message;
};

// The skeleton, or why it cannot be used; asks before an existing output is replaced.
std::optional<Skeleton> ReadInput(const ExtractOptions& options, WindowServices& window,
                                  TextFiles& files, ExtractSummary& summary) {
  const std::u16string& input = options.skeletonPath;
  if (FileResult probe = files.FileExists(input); !probe) {
    throw Stop{probe.problem() == FileResult::Problem::kMissing
                   ? std::u16string(messages::kInputMissing)
                   : messages::CannotOpenInput(input, probe)};
  }
  if (files.SameFile(input, options.outputPath)) throw Stop{messages::SameFile(input)};
  // The list takes part in these checks only when it is a file of its own: an empty path means no
  // list, and "-" sends it to the stream.
  if (!options.listPath.empty() && options.listPath != u"-" &&
      (options.listPath == options.outputPath || files.SameFile(options.listPath, input) ||
       files.SameFile(options.listPath, options.outputPath))) {
    throw Stop{ListIsAnInput(options.listPath)};
  }
  // Asked after the path checks, so the user is not asked to agree to an extraction that would be
  // refused anyway.
  if (files.FileExists(options.outputPath) && !window.AskOkCancel(messages::kAskOverwrite)) {
    // Declining is no error: nothing is thrown, so no message appears, and the caller finds the
    // outcome in the summary.
    summary.outcome = RunOutcome::kDeclined;
    return std::nullopt;
  }
  FileResult why;
  std::unique_ptr<TextReader> reader = files.OpenTextFile(input, why);
  if (!reader) throw Stop{messages::CannotOpenInput(input, why)};
  Phase<Skeleton> skeleton = ReadSkeleton(*reader, input);
  if (skeleton.stop) throw Stop{*skeleton.stop};
  return std::move(skeleton.value);
}

std::int32_t DateValue(std::u16string_view text) {
  // "YYYY/MM/DD", as ParseDate accepts it.
  auto number = [&](std::size_t at, std::size_t count) {
    std::int32_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - u'0');
    return value;
  };
  // The fields sit at fixed positions 0, 5 and 8: "2026/01/18" gives 20260000 + 100 + 18 =
  // 20260118. The text has to have passed ParseDate, since neither length nor digits are tested
  // here.
  return number(0, 4) * 10000 + number(5, 2) * 100 + number(8, 2);
}

void Count(ExtractSummary& summary, std::u16string_view kind, std::int64_t count = 1) {
  // Entries are joined by their word, not by their enum value: kFoldedStrict and kFoldedFlag are
  // both called "表記ゆれ" and would share one entry. A new word goes to the end, which keeps the
  // order of the calls.
  for (KindCount& entry : summary.kinds) {
    if (entry.kind == kind) {
      entry.count += count;
      return;
    }
  }
  summary.kinds.push_back({std::u16string(kind), count});
}

// The counts per result, per kind of a counted post's unmatched name, and per flag of a counted
// vote, in the fixed order of the kinds and then the flags.
void CountKinds(const PostList& posts, ExtractSummary& summary) {
  std::array<std::int64_t, kKindCount> kinds{};
  std::array<std::int64_t, kFlags.size()> flags{};
  for (std::size_t p = 0; p < posts.size(); ++p) {
    PrefetchAhead(posts, p);
    const DecidedPost& decided = *posts[p];
    // Counts each post once under its result; the unmatched names of a counted post are added
    // below under their own kinds. The entries therefore need not add up to the number of posts.
    ++kinds[static_cast<std::size_t>(decided.result)];
    if (decided.result != Kind::kCounted) continue;
    summary.countedVotes += decided.entrants;
    ForEachEntrant(decided, [&](std::int32_t, std::size_t n) {
      const std::uint8_t voteFlags = decided.flags | decided.post.names[n].match.flags;
      // The comparison adds 1 or 0, so a vote with two flags is counted under both.
      for (std::size_t f = 0; f < kFlags.size(); ++f) flags[f] += (voteFlags & kFlags[f]) != 0;
    });
    for (const WrittenName& name : decided.post.names) {
      const NameMatch& match = name.match;
      if (match.entrant < 0) ++kinds[static_cast<std::size_t>(match.kind)];
    }
  }
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (kinds[k] > 0) Count(summary, KindName(static_cast<Kind>(k)), kinds[k]);
  }
  for (std::size_t f = 0; f < kFlags.size(); ++f) {
    if (flags[f] > 0) Count(summary, FlagName(kFlags[f]), flags[f]);
  }
}

void Commit(TextWriter& writer, std::u16string_view path, bool list) {
  if (FileResult stored = writer.Commit(); !stored) {
    throw Stop{list ? CannotWriteList(path, messages::ReasonLine(stored))
                    : messages::CannotWriteOutput(path, stored)};
  }
}

ExtractSummary Execute(const ExtractOptions& options, WindowServices& window, TextFiles& files) {
  ExtractSummary summary;
  // The options are checked before any file is opened or any question asked.
  if (!IsCodePattern(options.codePattern)) throw Stop{BadCodePattern(options.codePattern)};
  if (options.openMarker.empty() || options.closeMarker.empty()) throw Stop{EmptyMarker()};
  if (!options.pollDate.empty() && !ParseDate(options.pollDate)) {
    throw Stop{BadPollDate(options.pollDate)};
  }
  std::optional<Skeleton> skeleton = ReadInput(options, window, files, summary);
  if (!skeleton) return summary;
  summary.skeletonVotesDropped = skeleton->voteLines;

  const PostReader reader(options.openMarker, options.closeMarker, options.codePattern);
  const NameMatcher matcher(skeleton->entrants, options.strict);
  std::vector<LogPosts> logs = ReadLogs(skeleton->header.folder, skeleton->header.keys, reader,
                                        matcher, files, options.threads);
  if (std::optional<std::u16string> fault = LogsFault(logs, skeleton->header.keys)) {
    throw Stop{*fault};
  }
  // Zero or a negative number means as many threads as there are usable CPUs.
  const std::size_t threads =
      options.threads > 0 ? static_cast<std::size_t>(options.threads) : UsableCpus();
  std::vector<std::vector<DecidedPost>> posts;
  posts.reserve(logs.size());
  for (LogPosts& log : logs) {
    summary.postsRead += log.postsRead;
    summary.postsWithMarkers += std::ssize(log.posts);
    // Moved, not copied. `posts` must not change once InTimeOrder has run, because the list made
    // there points into these vectors.
    posts.push_back(std::move(log.posts));
  }
  // The posts are freed log by log on several threads, as they were made.
  struct Release {
    std::vector<std::vector<DecidedPost>>& posts;
    std::size_t threads;
    ~Release() {
      try {
        ParallelFor(posts.size(), threads,
                    [&](std::size_t i) { std::vector<DecidedPost>().swap(posts[i]); });
      } catch (...) {
        // An exception that left the destructor would end the program, so every failure is caught
        // here.
        posts.clear();  // no memory even for the loop: freed here, on one thread
      }
    }
  } release{posts, threads};
  // Declared after `release`, so it is destroyed first and no pointers outlive the posts they
  // point at.
  const PostList decided = InTimeOrder(posts);
  DecideRules rules;
  // A date given in the options wins; otherwise the posts supply it, and without either the
  // extraction stops before any output is created.
  if (!options.pollDate.empty()) {
    rules.date = DateValue(options.pollDate);
  } else if (const std::optional<std::int32_t> date = MostMatchedDate(decided)) {
    rules.date = *date;
  } else {
    throw Stop{NoPollDate()};
  }
  rules.open = options.openSeconds;
  rules.close = options.closeSeconds;
  rules.perPost = options.perPost;
  rules.codes = !options.codePattern.empty();
  rules.revote = options.revote;
  // Must come before the writing, the list and the counts, which all go by each post's result and
  // flags.
  Decide(decided, rules);

  FileResult why;
  std::unique_ptr<TextWriter> output = files.CreateTextFile(options.outputPath, why);
  if (!output) throw Stop{messages::CannotCreateOutput(options.outputPath, why)};
  WriteControlFile({*skeleton, decided, rules.date, rules.open, rules.close, rules.perPost,
                    options.openMarker, options.closeMarker, threads},
                   *output);
  // The list is filled before either file is committed, so a list that cannot be created stops the
  // extraction while an existing output is still untouched.
  std::unique_ptr<TextWriter> list;
  if (!options.listPath.empty() && options.listPath != u"-") {
    list = files.CreateTextFile(options.listPath, why);
    if (!list) throw Stop{CannotWriteList(options.listPath, messages::ReasonLine(why))};
    ListRows(*skeleton, decided, [&](const ListRow& row) { check::WriteTsvRow(row, *list); });
  }
  Commit(*output, options.outputPath, false);
  if (list) Commit(*list, options.listPath, true);
  // Rows go to the stream only after the output is committed, so an extraction that fails earlier
  // prints none.
  if (options.listPath == u"-" && options.listToStream) {
    ListRows(*skeleton, decided,
             [&](const ListRow& row) { options.listToStream(check::Utf8TsvRow(row)); });
  }
  summary.pollDate = DateOf(rules.date);
  CountKinds(decided, summary);
  summary.outcome = RunOutcome::kFinished;
  return summary;
}

}  // namespace

ExtractSummary Extract(const ExtractOptions& options, WindowServices& window, TextFiles& files) {
  files.StartRun();  // only what this extraction reads is kept from being replaced by it
  try {
    return Execute(options, window, files);
  } catch (const Stop& stop) {
    window.ShowMessage(stop.message);
  } catch (const std::bad_alloc&) {
    window.ShowMessage(messages::OutOfMemory(options.skeletonPath));
  }
  // A fresh summary has the outcome kStopped, which tells the caller that a message was shown and
  // that the counts mean nothing.
  return {};
}

std::vector<std::u16string> SummaryLines(const ExtractSummary& summary) {
  std::vector<std::u16string> lines;
  // A stopped or declined extraction has no counts worth showing and gives no lines.
  if (summary.outcome != RunOutcome::kFinished) return lines;
  lines.push_back(u"投票日: " + summary.pollDate);
  lines.push_back(u"読んだ書き込み: " + ToDecimal(summary.postsRead));
  lines.push_back(u"印のある書き込み: " + ToDecimal(summary.postsWithMarkers));
  lines.push_back(u"数えた票: " + ToDecimal(summary.countedVotes));
  for (const KindCount& kind : summary.kinds) {
    lines.push_back(kind.kind + u": " + ToDecimal(kind.count));
  }
  if (summary.skeletonVotesDropped > 0) {
    lines.push_back(u"雛形の投票行 " + ToDecimal(summary.skeletonVotesDropped) +
                    u" 行は写していません");
  }
  return lines;
}

}  // namespace kelvora::extract
