#pragma once

// What the extraction decided: the result of each post that holds a marker, the kind of a
// written name that matched no entrant, and the flags of a counted vote that staff should see.
// The names are the words of the review lines, the list and the summary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvora::extract {

// In the order the summary lists them.
enum class Kind : std::uint8_t {
  kCounted,      // 数えた: each matched entrant got the vote
  kReplaced,     // 置き換え: a later post of the ID naming more entrants was counted instead
  kDate,         // 日付: not on the poll's date
  kNoClock,      // 時刻なし: a date but no readable clock
  kBeforeOpen,   // 開始前
  kAfterClose,   // 締切後
  kHiddenId,     // ID非表示: "ID:???…"
  kNoId,         // IDなし: no "ID:" or nothing after it
  kNoCode,       // コードなし: no vote code, or two
  kCodeReused,   // コード重複: the code of an earlier counted post
  kNoVote,       // 票なし: no name matched an entrant
  kTooMany,      // 多すぎ: more entrants than a post may name
  kRevote,       // 再投票: the ID already has a counted post
  kUnlisted,     // 名簿外: a name that is no entrant's
  kAmbiguous,    // 曖昧: a name that fits two or more entrants
  kEmpty,        // 空の票: nothing between the markers
  kBroken,       // 壊れた票: no closer on the line
  kFoldedStrict  // 表記ゆれ: with --strict, a name found only after folding
};
inline constexpr std::size_t kKindCount = 18;

std::u16string_view KindName(Kind kind);

// Flags of a matched name or a counted vote, several at once.
enum Flag : std::uint8_t {
  kAliasFlag = 1,      // 別名: matched by an alias
  kFoldedFlag = 2,     // 表記ゆれ: matched only after folding
  kRoundingFlag = 4,   // 丸め注意: the run rounds the clock into the next hour's row
  kClockFormFlag = 8,  // 時刻の形式注意: the run reads another time than the post's clock
};
inline constexpr std::array<Flag, 4> kFlags = {kAliasFlag, kFoldedFlag, kRoundingFlag,
                                               kClockFormFlag};
std::u16string_view FlagName(Flag flag);

// Which entrant a written name means.
struct NameMatch {
  std::int32_t entrant = -1;  // the entrant's position in the skeleton; -1: none
  std::uint8_t flags = 0;     // kAliasFlag or kFoldedFlag
  Kind kind = Kind::kUnlisted;  // for a name that matched none: 名簿外, 曖昧, 表記ゆれ (strict)
  bool first = false;           // the first name of its post that names this entrant
};

}  // namespace kelvora::extract
