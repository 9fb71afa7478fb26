#pragma once

// The list of every written name, one row each, in the posts' time order, so that two tallymen
// can compare their extractions line by line (TSV with a header row):
//   キー  番号  レス番号  日付  時刻  ID  結果  注記  キャラクター  書かれた名前
// 結果 is the post's result for a name that matched an entrant, and the name's own kind for one
// that did not; 注記 holds 別名 or 表記ゆれ for a name matched that way and 丸め注意 /
// 時刻の形式注意 for a counted vote, separated by a space.

#include <functional>
#include <string>
#include <vector>

#include "extract/post_decision.h"
#include "extract/skeleton.h"

namespace kelvora::extract {

using ListRow = std::vector<std::u16string>;

void ListRows(const Skeleton& skeleton, const PostList& posts,
              const std::function<void(const ListRow&)>& sink);

}  // namespace kelvora::extract
