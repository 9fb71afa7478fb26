#pragma once

// The generated control file: lines 1 to 3 of the skeleton unchanged, the extraction's own line
//   ；票の抽出 2026/01/18 0:00:00～23:00:59 1レス1票
// then per entrant its character and alias lines, "；抽出 N票", its votes ten to a line in key
// then index order, and a review line for each counted vote with a flag; then
// "；数えなかった書き込み" and, in time order, a review line for every post not counted and for
// every name of a counted post that matched nothing; last "以上". A review line
//   ；再投票 1768662000-42 12:34:56 ID:AbCd1234 <<春野さくら>>
// starts with "；" and never holds ", " (written "，") nor "キャラクター" (written "キャラ"), so
// the run reads it neither as votes nor as a character; moving "key-index, " onto a vote line
// counts the post.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extract/post_decision.h"
#include "extract/skeleton.h"
#include "platform/text_files.h"

namespace kelvora::extract {

struct Generated {
  const Skeleton& skeleton;
  const PostList& posts;  // in time order
  std::int32_t date = 0;  // YYYYMMDD
  std::int32_t open = 0;
  std::int32_t close = 0;
  int perPost = 1;
  std::u16string_view openMarker;
  std::u16string_view closeMarker;
  std::size_t threads = 1;  // the entrants' sections and the review lines are made on these
};

void WriteControlFile(const Generated& generated, TextWriter& writer);

// "2026/01/18" of YYYYMMDD.
std::u16string DateOf(std::int32_t date);
// "1768662000-42": the vote as a vote line holds it, without the ", ".
std::u16string VoteText(const Skeleton& skeleton, const Post& post);
// The names of the post (all, or one) as written between the markers.
std::u16string WrittenText(const WrittenName& name, std::u16string_view open,
                           std::u16string_view close);
// A review line for the post: "；KIND key-index H:MM:SS ID:voter" and the written names.
std::u16string ReviewLine(std::u16string_view kind, const Skeleton& skeleton, const Post& post,
                          std::u16string_view names);
// A review line's text made safe for the run: ", " -> "，", "キャラクター" -> "キャラ". A character
// code page 932 cannot hold is written as its entity ("&#128512;") when the line is written.
std::u16string Defused(std::u16string text);

}  // namespace kelvora::extract
