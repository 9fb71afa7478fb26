/*
 * Builds the generated control file from the decided posts. VotesOfEntrants first sorts the
 * counted votes into one list per entrant; WriteControlFile then lets ParallelFor fill a byte
 * string per entrant and per block of posts, and writes the strings in their order, so the thread
 * count does not affect the order of the lines. A review line takes its text from ReviewLine,
 * which also defuses it, and its bytes from AppendReview. The threads share the skeleton, the
 * posts and the vote lists for reading, and each call appends only to its own string.
 */
#include "extract/control_writer.h"

#include <algorithm>
#include <charconv>

#include "check/per_post.h"
#include "extract/extract_options.h"
#include "platform/cp932.h"
#include "platform/decimal_text.h"
#include "run/parallel_for.h"

namespace kelvora::extract {
namespace {

constexpr std::size_t kVotesPerLine = 10;

struct Vote {
  std::int32_t log;
  std::int32_t index;
  std::size_t post;  // into Generated::posts
  std::size_t name;  // the first written name that matched the entrant
};

// The counted votes of every entrant, in key then index order.
std::vector<std::vector<Vote>> VotesOfEntrants(const Generated& generated) {
  std::vector<std::vector<Vote>> votes(generated.skeleton.entrants.size());
  for (std::size_t p = 0; p < generated.posts.size(); ++p) {
    PrefetchAhead(generated.posts, p);
    const DecidedPost& decided = *generated.posts[p];
    if (decided.result != Kind::kCounted) continue;
    ForEachEntrant(decided, [&](std::int32_t entrant, std::size_t name) {
      votes[entrant].push_back({decided.post.log, decided.post.index, p, name});
    });
  }
  // The posts arrive in time order, in which the logs may alternate, so each list is sorted again
  // by log position and then by index.
  for (std::vector<Vote>& list : votes) {
    std::sort(list.begin(), list.end(), [](const Vote& a, const Vote& b) {
      return a.log != b.log ? a.log < b.log : a.index < b.index;
    });
  }
  return votes;
}

std::u16string FlagsText(std::uint8_t flags) {
  std::u16string text;
  for (const Flag flag : kFlags) {
    if ((flags & flag) == 0) continue;
    if (!text.empty()) text += u'・';
    text += FlagName(flag);
  }
  return text;
}

// A character code page 932 cannot hold (a decoded "&#128512;") as its entity again, so that the
// review line keeps what was written.
std::u16string Encodable(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      kept += c;
      continue;
    }
    std::uint32_t code = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
      // 128512. The second unit is skipped below, or it would be written as an entity of its own.
      code = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (EncodeCp932(text.substr(i, 1)) != "?") {
      kept += c;
      continue;
    }
    kept += u"&#" + ToDecimal(static_cast<std::int64_t>(code)) + u";";
  }
  return kept;
}

void Line(TextWriter& writer, std::u16string_view text) {
  writer.Write(text);
  writer.WriteLine();
}

// A review line, encoded once: only a line holding a character code page 932 cannot hold (its
// bytes have more "?" than its text) is encoded again with that character as an entity.
void AppendReview(std::string& out, std::u16string_view text) {
  const std::size_t start = out.size();
  AppendEncodedCp932(text, out);
  if (std::count(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '?') !=
      std::count(text.begin(), text.end(), u'?')) {
    // Drops only the bytes of this line; the lines already in `out` stay.
    out.resize(start);
    AppendEncodedCp932(Encodable(text), out);
  }
  out += "\r\n";
}

void AppendDecimal(std::string& out, std::int32_t value) {
  // The longest value, "-2147483648", takes 11 characters, so the conversion cannot run out of
  // room.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void Bytes(TextWriter& writer, std::string_view bytes) {
  writer.WriteBytes(bytes);
  writer.WriteLine();
}

}  // namespace

std::u16string DateOf(std::int32_t date) {
  const auto two = [](std::int32_t v) {
    return std::u16string{static_cast<char16_t>(u'0' + v / 10),
                          static_cast<char16_t>(u'0' + v % 10)};
  };
  // 20260118 gives 2026, then 202601 % 100 = 1 padded to "01", then 18.
  return ToDecimal(date / 10000) + u"/" + two(date / 100 % 100) + u"/" + two(date % 100);
}

std::u16string VoteText(const Skeleton& skeleton, const Post& post) {
  return skeleton.header.keys[post.log] + u"-" + ToDecimal(post.index);
}

std::u16string WrittenText(const WrittenName& name, std::u16string_view open,
                           std::u16string_view close) {
  std::u16string text(open);
  text += name.text;
  // A broken vote had no closer on its line, so none is added that the voter did not write.
  if (name.form != NameForm::kBroken) text += close;
  return text;
}

std::u16string Defused(std::u16string text) {
  // Quick way out: both texts that are replaced below begin with one of these two characters.
  if (text.find_first_of(u",キ") == std::u16string::npos) return text;
  // Until nothing changes: taking "クター" out may join a new "キャラクター".
  constexpr std::u16string_view kCharacter = u"キャラクター";
  // Ends because every replacement shortens the text. "キャラキャラクタークター" becomes "キャラキャラクター" in the
  // first pass and "キャラキャラ" in the second; the third finds nothing to change.
  for (bool changed = true; changed;) {
    changed = false;
    std::u16string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
      const std::u16string_view rest = std::u16string_view(text).substr(i);
      if (rest.starts_with(u", ")) {
        safe += u'，';
        i += 2;
        changed = true;
      } else if (rest.starts_with(kCharacter)) {
        safe += u"キャラ";
        i += kCharacter.size();
        changed = true;
      } else {
        safe += text[i++];
      }
    }
    text = std::move(safe);
  }
  return text;
}

std::u16string ReviewLine(std::u16string_view kind, const Skeleton& skeleton, const Post& post,
                          std::u16string_view names) {
  std::u16string line = u"；";
  line += kind;
  line += u' ';
  line += VoteText(skeleton, post);
  line += u' ';
  // A negative clock means that the post has no readable time.
  line += post.clock < 0 ? std::u16string(u"--:--:--") : ClockText(post.clock);
  line += u" ID:";
  line += DecodeCp932(post.id);
  line += u' ';
  line += names;
  // Defused as a whole line, because the voter's ID and the written names can hold the texts that
  // the run would react to.
  return Defused(std::move(line));
}

void WriteControlFile(const Generated& generated, TextWriter& writer) {
  const Skeleton& skeleton = generated.skeleton;
  for (const std::string& line : skeleton.headerLines) Bytes(writer, line);
  Line(writer, check::ExtractionLine(DateOf(generated.date), ClockText(generated.open),
                                     ClockText(generated.close), generated.perPost));
  const auto written = [&](const WrittenName& name) {
    return WrittenText(name, generated.openMarker, generated.closeMarker);
  };
  const std::vector<std::vector<Vote>> votes = VotesOfEntrants(generated);
  std::vector<std::string> keyBytes;  // "1768662000-": the start of each log's votes
  // Encoded once per log here, so that the loop over the votes only appends finished bytes.
  for (const std::u16string& key : skeleton.header.keys) keyBytes.push_back(EncodeCp932(key) + "-");

  // Each entrant's lines, and the uncounted posts in pieces, are made on several threads, each
  // into its own bytes, and written in their order.
  std::vector<std::string> sections(skeleton.entrants.size());
  ParallelFor(sections.size(), generated.threads, [&](std::size_t e) {
    std::string& out = sections[e];
    const Entrant& entrant = skeleton.entrants[e];
    out += entrant.characterLine + "\r\n";
    for (const std::string& alias : entrant.aliasLines) out += alias + "\r\n";
    AppendEncodedCp932(u"；抽出 " + ToDecimal(std::ssize(votes[e])) + u"票", out);
    out += "\r\n";
    for (std::size_t v = 0; v < votes[e].size(); ++v) {
      out += keyBytes[votes[e][v].log];
      AppendDecimal(out, votes[e][v].index);
      out += ", ";
      // Ends the line after every tenth vote and after the last: 23 votes break after 10, 20 and
      // 23. With exactly 20, the last vote meets both conditions but still gets one break, and
      // without votes there is no line.
      if ((v + 1) % kVotesPerLine == 0 || v + 1 == votes[e].size()) out += "\r\n";
    }
    for (const Vote& vote : votes[e]) {
      const DecidedPost& decided = *generated.posts[vote.post];
      // A vote is doubtful through its post or through the way its name matched, so both sets of
      // flags are joined. Votes without a flag get no review line.
      const std::uint8_t flags = decided.flags | decided.post.names[vote.name].match.flags;
      if (flags == 0) continue;
      AppendReview(out, ReviewLine(FlagsText(flags), skeleton, decided.post,
                                   written(decided.post.names[vote.name])));
    }
  });
  for (std::string& section : sections) {
    writer.WriteBytes(section);
    // Swapping with an empty string gives the memory back at once, where clear() may keep the
    // capacity, so the sections shrink away while the file is written.
    std::string().swap(section);
  }

  Line(writer, u"；数えなかった書き込み");
  constexpr std::size_t kPostsPerPiece = 1 << 14;
  const std::size_t count = generated.posts.size();
  // Rounds up so that a last, shorter piece is included: 40000 posts at 16384 each make 3 pieces,
  // and no posts make none.
  std::vector<std::string> pieces((count + kPostsPerPiece - 1) / kPostsPerPiece);
  ParallelFor(pieces.size(), generated.threads, [&](std::size_t piece) {
    std::string& out = pieces[piece];
    for (std::size_t p = piece * kPostsPerPiece; p < std::min(count, (piece + 1) * kPostsPerPiece);
         ++p) {
      PrefetchAhead(generated.posts, p);
      const DecidedPost& decided = *generated.posts[p];
      const Post& post = decided.post;
      // An uncounted post gets a single line with all of its names, whatever each of them matched,
      // under the post's own result.
      if (decided.result != Kind::kCounted) {
        std::u16string names;
        for (const WrittenName& name : post.names) {
          if (!names.empty()) names += u' ';
          names += written(name);
        }
        AppendReview(out, ReviewLine(KindName(decided.result), skeleton, post, names));
        continue;
      }
      for (const WrittenName& name : post.names) {
        // Matched names of a counted post belong to the entrants' sections above; only the others
        // are listed here, each under its own kind.
        if (name.match.entrant >= 0) continue;
        AppendReview(out, ReviewLine(KindName(name.match.kind), skeleton, post, written(name)));
      }
    }
  });
  for (std::string& piece : pieces) {
    writer.WriteBytes(piece);
    std::string().swap(piece);
  }
  Line(writer, u"以上");
}

}  // namespace kelvora::extract
