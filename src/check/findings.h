#pragma once

// The vote check: every vote the table holds in a way a tallyman should look at, every vote it
// does not hold, and the control-file and log faults behind them, each with its reason. The
// check only reads what the run did; it never changes a count.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/log_scan.h"
#include "check/poll_record.h"
#include "check/post_fields.h"

namespace kelvora::check {

enum class Kind : std::uint8_t {
  kUnlistedKey,   // 未登録のスレッド: the key is not on the key line, not counted
  kPastEnd,       // ログの範囲外: the index is past the end of its log, counted from 0:00
  kNoTime,        // 時刻なし: deleted or no clock, counted from 0:00
  kClockForm,     // 時刻の形式: the tally read the clock otherwise than a person would
  kRounding,      // 丸め: fractional seconds rounded the vote into a later row
  kPastDeadline,  // 締切後: after 23:00:59, in no row
  kDate,          // 日付: not on the poll's date
  kSamePost,      // 重複: the same post listed more than once
  kSameId,        // 同一ID: counted votes from one ID on one date
  kNeverRead,     // 読まれなかった票: after the first empty vote of a list
  kSameName,      // 同名のキャラクター
  kSameKey,       // 重複したキー: only the first log of the key counts
  kForeignLog,    // ログの形式: the log looks like another board's raw format
  // What the run did not read of a hand-made list, and lists that name the wrong post:
  kLastLine,      // 最終行の票: the last line, never read, holds a vote or a character line
  kTrailingVote,  // 末尾の票: after the last ", " of a vote line, never read
  kVoteLineForm,  // 投票行の書式: votes separated otherwise than by ", ", not read
  kKeyForm,       // キーの書式: an unlisted key that names a listed one once mended
  kNoVotes,       // 票のないキャラクター: a column of zeros
  kCharacterName,  // キャラクター名: a name that is no name, or a character line without votes
  kOffByOne,       // 番号のずれ: the post before or after the voted one holds the name
  kNameMissing,    // 本文に名前なし: neither the post nor its neighbours hold the name
  kLogEncoding,    // ログの文字コード: a log saved as UTF-8
};
inline constexpr std::size_t kKindCount = 22;

std::u16string_view KindName(Kind kind);

struct Finding {
  Kind kind = Kind::kUnlistedKey;
  std::u16string character;  // empty for a finding about a key or a log
  std::int64_t line = 0;     // control-file line
  std::u16string vote;       // the vote's text as written
  std::u16string key;
  std::u16string post;   // the post index as the vote gives it
  std::u16string field;  // the post's third field, where there is one (see ShownField)
  std::u16string note;   // what the check saw, in a few words
  // The vote the finding is about, by its place among the run's votes in control-file order;
  // -1 when it is about no vote the run read (a key, a log, a character, a line).
  std::int64_t voteOrder = -1;
  std::int32_t unreadVotes = 0;  // votes the run never read that the finding is about
};

// A third field as a finding and the vote table show it: at most kShownField characters, with
// "…" where it was cut, as the run's messages quote a text.
inline constexpr std::size_t kShownField = 200;
std::u16string ShownField(std::u16string_view field);

struct CheckOptions {
  std::optional<PostDate> pollDate;  // when empty, the date most counted votes have
};

struct CheckResult {
  std::optional<PostDate> pollDate;  // the date used for 日付 (none when no vote had a date)
  std::vector<Finding> findings;     // in control-file order
};

// `scans` holds one LogScan per key (from ScanLogs), or is empty when the logs were not read a
// second time, in which case only what the run's record shows is checked.
// `lineFindings` are those of the control file's own lines (ScanControl), merged in line order.
CheckResult CheckPoll(const PollRecord& poll, const std::vector<LogScan>& scans,
                      const CheckOptions& options = {}, std::vector<Finding> lineFindings = {});

// What the check found, in one figure: every vote with a finding once, and every vote the run
// never read (最終行の票, 末尾の票, 投票行の書式).
std::int64_t VotesToCheck(const std::vector<Finding>& findings);

// The status line after a finished run, the same in the windows and on the command line:
//   確認が必要な票: 101 票 (表示 → 検票)
// "確認が必要な点: 2 件 …" when the findings are about no vote (a key, a log); none without
// findings.
std::optional<std::u16string> StatusLine(const std::vector<Finding>& findings);

// The first table row (hour) a time counts in: -1 and -2 count from 0:00; none past 23:00:59.
std::optional<int> FirstRow(std::int32_t time);

// "9:05:07" for 32707; hours may pass 23 ("24:00:00").
std::u16string TimeText(std::int32_t time);

}  // namespace kelvora::check
