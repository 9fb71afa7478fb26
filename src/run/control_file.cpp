#include "run/control_file.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVORA_SSE2 1
#endif

#include "platform/cp932.h"
#include "platform/utf8.h"
#include "run/control_lines.h"
#include "run/messages.h"

namespace kelvora {
namespace {

constexpr std::size_t kMaxCount = 32767;  // keys, characters and votes are signed 16-bit counts
constexpr std::int64_t kHeaderLines = 3;

// The marker's characters have one encoding each, so a line whose bytes lack it is no
// character line.
const std::string& CharacterMarker() {
  static const std::string marker = EncodeCp932(u"キャラクター");
  return marker;
}

// `hyphen` is where the first "-" of the vote is, or npos.
template <class Char>
VoteClass Classify(std::basic_string_view<Char> vote, std::size_t hyphen, const KeyIndex& keys) {
  if (vote.empty()) return {VoteKind::kEmpty};
  if (hyphen == vote.npos) return {VoteKind::kNoHyphen};
  const std::int32_t log = keys.Find(vote.substr(0, hyphen));
  if (log < 0) return {VoteKind::kUnlisted};
  const std::int32_t post = PostIndexValue(vote.substr(hyphen + 1));
  if (post < 0) return {VoteKind::kBadIndex, log};
  return {VoteKind::kListed, log, static_cast<std::int16_t>(post)};
}

// The next ", " in [from, to), or null, and the first "-" before it in `hyphen` (or null).
template <class Char>
const Char* NextSeparator(const Char* from, const Char* to, const Char*& hyphen) {
  hyphen = nullptr;
  for (const Char* p = from; to - p >= 2; ++p) {
    if (*p == Char('-')) {
      if (hyphen == nullptr) hyphen = p;
    } else if (*p == Char(',') && p[1] == Char(' ')) {
      return p;
    }
  }
  return nullptr;
}

#if defined(KELVORA_SSE2)
// The same on bytes, sixteen at a time: a poll's control file is a million votes.
const char* NextSeparator(const char* from, const char* to, const char*& hyphen) {
  hyphen = nullptr;
  const __m128i commas = _mm_set1_epi8(',');
  const __m128i spaces = _mm_set1_epi8(' ');
  const __m128i hyphens = _mm_set1_epi8('-');
  const char* p = from;
  for (; to - p >= 17; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const unsigned separators = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, commas), _mm_cmpeq_epi8(next, spaces))));
    unsigned hyphenMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, hyphens)));
    if (separators != 0) {
      const int at = std::countr_zero(separators);
      hyphenMask &= (1u << at) - 1;  // only those before the separator
      if (hyphen == nullptr && hyphenMask != 0) hyphen = p + std::countr_zero(hyphenMask);
      return p + at;
    }
    if (hyphen == nullptr && hyphenMask != 0) hyphen = p + std::countr_zero(hyphenMask);
  }
  const char* firstHyphen = hyphen;
  const char* found = NextSeparator<char>(p, to, hyphen);
  if (firstHyphen != nullptr) hyphen = firstHyphen;
  return found;
}
#endif

// Calls vote(piece, hyphen) with every piece before the last ", ", in order, and where its
// first "-" is (or npos): ForEachVote and a search for the "-", in one pass over the line.
template <class Char, class Visit>
void ForEachVoteAndHyphen(std::basic_string_view<Char> line, Visit vote) {
  const Char* start = line.data();
  const Char* end = start + line.size();
  const Char* hyphen = nullptr;
  while (const Char* separator = NextSeparator(start, end, hyphen)) {
    vote(std::basic_string_view<Char>(start, static_cast<std::size_t>(separator - start)),
         hyphen == nullptr ? std::basic_string_view<Char>::npos
                           : static_cast<std::size_t>(hyphen - start));
    start = separator + 2;
  }
}

std::u16string TextOf(std::u16string_view text) {
  return std::u16string(text);
}
std::u16string TextOf(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());  // ASCII: each byte is its own character
}

// Reads the control file's lines one by one, knowing their numbers.
class ControlReader {
 public:
  ControlReader(TextReader& control, std::u16string_view path, std::int64_t linesRead)
      : control_(control), path_(path), line_(linesRead) {}

  // Whether another line follows; the message why not when one is required.
  std::optional<std::u16string> RequireLine() {
    if (!control_.AtEndOfStream()) return std::nullopt;
    return control_.ok() ? messages::TooFewLines(path_, line_) : messages::CannotReadInput(path_);
  }
  bool AtEnd() { return control_.AtEndOfStream(); }
  std::string_view Next() {
    ++line_;
    return control_.ReadLineBytes();
  }
  std::int64_t line() const { return line_; }
  bool ok() const { return control_.ok(); }

 private:
  TextReader& control_;
  std::u16string_view path_;
  std::int64_t line_;
};

class CharacterLines {
 public:
  CharacterLines(const KeyIndex& keys, bool keepVotes, std::u16string_view path)
      : keys_(keys), keepVotes_(keepVotes), path_(path) {}

  // Takes one line from the 4th on: a character line, a vote line, or one that is ignored.
  std::optional<std::u16string> Interpret(std::string_view bytes, std::int64_t line) {
    // ", " is ASCII, found in the bytes exactly where it is in the text.
    const std::string& marker = CharacterMarker();
    const bool ascii = IsAsciiOnly(bytes);
    if (!ascii && bytes.find(marker) != std::string_view::npos) {
      const std::u16string text = DecodeCp932(bytes);
      if (IsCharacterLine(text)) return StartCharacter(text, line);
    }
    if (!IsVoteLine(bytes)) return std::nullopt;
    if (characters_.empty()) {
      return messages::VoteBeforeCharacter(path_, line, DecodeCp932(bytes));
    }
    CharacterVotes& chara = characters_.back();
    if (ascii) {
      CutVotes(bytes, chara, line);  // most vote lines: cut straight from the bytes
    } else {
      CutVotes(std::u16string_view(DecodeCp932(bytes)), chara, line);
    }
    if (chara.count > kMaxCount) return messages::TooManyVotes(path_, line, chara.name);
    return std::nullopt;
  }

  std::vector<CharacterVotes> Take() { return std::move(characters_); }
  bool HasCharacters() const { return !characters_.empty(); }

 private:
  std::optional<std::u16string> StartCharacter(std::u16string_view text, std::int64_t line) {
    if (characters_.size() == kMaxCount) return messages::TooManyCharacters(path_, line, text);
    const std::u16string_view name = CharacterName(text);
    // A TAB would split the name into two cells of the table and shift every column after it.
    if (name.find(u'\t') != std::u16string_view::npos) {
      return messages::TabInName(path_, line, text);
    }
    CharacterVotes& chara = characters_.emplace_back();
    chara.name = name;
    chara.line = line;
    return std::nullopt;
  }

  template <class Char>
  void CutVotes(std::basic_string_view<Char> text, CharacterVotes& chara, std::int64_t line) {
    ForEachVoteAndHyphen(text, [&](std::basic_string_view<Char> vote, std::size_t hyphen) {
      // Past the limit the run stops at the end of this line: the votes are only counted.
      if (++chara.count > kMaxCount) return;
      if (keepVotes_) {
        chara.texts.push_back(TextOf(vote));
        chara.textLines.push_back(line);
      }
      if (!chara.listEnded) Take(Classify(vote, hyphen, keys_), vote, chara, line);
    });
  }

  template <class Char>
  void Take(const VoteClass& vote, std::basic_string_view<Char> text, CharacterVotes& chara,
            std::int64_t line) {
    switch (vote.kind) {
      case VoteKind::kListed:
        chara.timed.push_back(
            {static_cast<std::uint16_t>(vote.log), static_cast<std::uint16_t>(vote.post)});
        return;
      case VoteKind::kUnlisted:
        return;
      case VoteKind::kEmpty:
        chara.listEnded = true;
        return;
      case VoteKind::kNoHyphen:
        chara.listEnded = true;
        chara.fault = messages::VoteWithoutHyphen(path_, line, chara.name, TextOf(text));
        return;
      case VoteKind::kBadIndex:
        chara.listEnded = true;
        chara.fault = messages::BadPostIndex(path_, line, chara.name, TextOf(text));
        return;
    }
  }

  const KeyIndex& keys_;
  bool keepVotes_;
  std::u16string_view path_;
  std::vector<CharacterVotes> characters_;
};

}  // namespace

void Utf8Evidence::Add(std::string_view bytes) {
  if (!valid_ || IsAsciiOnly(bytes)) return;
  nonAscii_ = true;
  valid_ = bytes.find(CharacterMarker()) == std::string_view::npos && IsValidUtf8(bytes);
}

VoteClass ClassifyVote(std::u16string_view vote, const KeyIndex& keys) {
  return Classify(vote, vote.find(u'-'), keys);
}

Phase<ControlHeader> ReadHeader(TextReader& control, std::u16string_view path) {
  Phase<ControlHeader> header;
  ControlReader reader(control, path, 0);
  std::u16string keyLine;
  for (std::u16string* line : {&header.value.folder, &header.value.title, &keyLine}) {
    if ((header.stop = reader.RequireLine())) return header;
    const std::string_view bytes = reader.Next();
    if (line == &header.value.folder && bytes.starts_with("\xEF\xBB\xBF")) {
      header.stop = messages::Utf8Control(path);
      return header;
    }
    header.value.encoding.Add(bytes);
    *line = DecodeCp932(bytes);
  }
  std::replace(header.value.folder.begin(), header.value.folder.end(), u'/', u'\\');
  header.value.keys = SplitKeys(keyLine);
  if (header.value.keys.size() > kMaxCount) {
    header.stop = messages::TooManyKeys(path, std::ssize(header.value.keys));
  }
  return header;
}

Phase<std::vector<CharacterVotes>> ReadCharacters(TextReader& control, std::u16string_view path,
                                                  const KeyIndex& keys, bool keepVotes,
                                                  Utf8Evidence encoding) {
  Phase<std::vector<CharacterVotes>> result;
  ControlReader reader(control, path, kHeaderLines);
  CharacterLines characters(keys, keepVotes, path);
  if ((result.stop = reader.RequireLine())) return result;
  // The line just read is interpreted only once another follows: the last one never is. It is
  // copied, as looking for the next line may move the reader's buffer.
  std::string line(reader.Next());
  while (!reader.AtEnd()) {
    if (!characters.HasCharacters()) encoding.Add(line);
    if ((result.stop = characters.Interpret(line, reader.line()))) break;
    line.assign(reader.Next());
  }
  if (!characters.HasCharacters() && encoding.Possible()) {
    // Read on to the end, only to tell a UTF-8 file: its first vote line stopped the reading.
    encoding.Add(line);
    while (encoding.Possible() && !reader.AtEnd()) encoding.Add(reader.Next());
    if (encoding.Shown() && reader.ok()) result.stop = messages::Utf8Control(path);
  }
  if (!result.stop && !reader.ok()) result.stop = messages::CannotReadInput(path);
  result.value = characters.Take();
  return result;
}

}  // namespace kelvora
