/*
 * Lists the decided posts as rows for a table: a heading row, then one row per written name,
 * handed to `sink` one at a time. A post without names gives no row.
 */
#include "extract/extract_list.h"

#include "extract/control_writer.h"
#include "extract/extract_options.h"
#include "platform/cp932.h"
#include "platform/decimal_text.h"

namespace kelvora::extract {

void ListRows(const Skeleton& skeleton, const PostList& posts,
              const std::function<void(const ListRow&)>& sink) {
  sink({u"キー", u"番号", u"レス番号", u"日付", u"時刻", u"ID", u"結果", u"注記", u"キャラクター",
        u"書かれた名前"});
  for (const DecidedPost* entry : posts) {
    const DecidedPost& decided = *entry;
    const Post& post = decided.post;
    for (std::size_t n = 0; n < post.names.size(); ++n) {
      const NameMatch& match = post.names[n].match;
      const bool matched = match.entrant >= 0;
      std::uint8_t flags = matched ? match.flags : 0;
      // The post's own flags concern a counted vote, so they are added only to matched names of
      // counted posts.
      if (matched && decided.result == Kind::kCounted) flags |= decided.flags;
      std::u16string notes;
      for (const Flag flag : kFlags) {
        if ((flags & flag) == 0) continue;
        if (!notes.empty()) notes += u' ';
        notes += FlagName(flag);
      }
      // Index 42 is shown as 42 and as post number 43. A matched name shows its post's result, an
      // unmatched one its own kind.
      sink({skeleton.header.keys[post.log], ToDecimal(post.index), ToDecimal(post.index + 1),
            DateOf(post.date), post.clock < 0 ? std::u16string() : ClockText(post.clock),
            DecodeCp932(post.id), std::u16string(KindName(matched ? decided.result : match.kind)),
            notes, matched ? skeleton.entrants[match.entrant].name : std::u16string(),
            post.names[n].text});
    }
  }
}

}  // namespace kelvora::extract
