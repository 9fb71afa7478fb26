#include "run/control_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELVORA_SSE2 1
#endif

#include "platform/cp932.h"
#include "platform/utf8.h"
#include "run/control_batches.h"
#include "run/control_lines.h"
#include "run/messages.h"

namespace kelvora {
namespace {

// The steps of a vote, a million times a poll, are kept inline: called, they cost a quarter more
// of the control file's instructions (GCC at -O2 keeps a function used in two places apart).
#if defined(__GNUC__)
#define KELVORA_INLINE [[gnu::always_inline]] inline
#else
#define KELVORA_INLINE inline
#endif

constexpr std::size_t kMaxCount = 32767;  // keys, characters and votes are signed 16-bit counts
constexpr std::int64_t kHeaderLines = 3;

// The post index after a vote's "-" at `hyphen`, as PostIndexValue reads it.
template <class Char>
KELVORA_INLINE std::int32_t VotePostIndex(std::basic_string_view<Char> vote, std::size_t hyphen) {
  return PostIndexValue(
      std::basic_string_view<Char>(vote.data() + hyphen + 1, vote.size() - hyphen - 1));
}
// On bytes, a vote of eight bytes or more with one to five bytes of index is read as one word,
// the eight bytes that end it, the bytes before the index made "0": all eight digits, and at
// most the limit, or the general way (blanks around the digits, other bytes) decides.
KELVORA_INLINE std::int32_t VotePostIndex(std::string_view vote, std::size_t hyphen) {
  const std::size_t size = vote.size() - hyphen - 1;
  if (vote.size() >= 8 && size - 1 < 5 && std::endian::native == std::endian::little) {
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
    std::uint64_t word;
    std::memcpy(&word, vote.data() + vote.size() - 8, 8);
    const std::uint64_t before = (std::uint64_t{1} << (8 * (8 - size))) - 1;
    word = (word & ~before) | (kZeros & before);
    // Each byte 0x30 to 0x39: its high nibble 3, and still 3 once 6 is added (a byte of 0xFA or
    // more, whose carry would reach the next byte, fails the first test).
    if ((word & kHighNibbles) == kZeros &&
        ((word + 0x0606060606060606ULL) & kHighNibbles) == kZeros) {
      // Eight digits, the first in the lowest byte, to their value: pairs, fours, then eight.
      std::uint64_t value = word - kZeros;
      value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFULL;
      value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFULL;
      value = (value * 10000 + (value >> 32)) & 0xFFFFFFFFULL;
      return value > 32767 ? -1 : static_cast<std::int32_t>(value);
    }
  }
  return PostIndexValue(std::string_view(vote.data() + hyphen + 1, size));
}

// `hyphen` is where the first "-" of the vote is, or npos.
template <class Char>
KELVORA_INLINE VoteClass Classify(std::basic_string_view<Char> vote, std::size_t hyphen,
                                  const KeyIndex& keys) {
  if (vote.empty()) return {VoteKind::kEmpty};
  if (hyphen == vote.npos) return {VoteKind::kNoHyphen};
  const std::int32_t log = keys.Find(std::basic_string_view<Char>(vote.data(), hyphen));
  if (log < 0) return {VoteKind::kUnlisted};
  const std::int32_t post = VotePostIndex(vote, hyphen);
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

#if defined(KELVORA_SSE2)
// The separators (", ") and "-" of 64 bytes as bits, the first byte in the lowest; `bytes`
// holds 65 readable bytes (a separator's space may be the next block's first).
struct VoteMasks {
  std::uint64_t separators;
  std::uint64_t hyphens;
};
KELVORA_INLINE VoteMasks MasksOf(const char* bytes) {
  const __m128i commas = _mm_set1_epi8(',');
  const __m128i spaces = _mm_set1_epi8(' ');
  const __m128i dashes = _mm_set1_epi8('-');
  VoteMasks masks{0, 0};
  for (int at = 0; at < 64; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
    const auto pairs = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, commas), _mm_cmpeq_epi8(next, spaces))));
    const auto hyphens =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, dashes)));
    masks.separators |= static_cast<std::uint64_t>(pairs) << at;
    masks.hyphens |= static_cast<std::uint64_t>(hyphens) << at;
  }
  return masks;
}

// The same on bytes, from the masks of 64 bytes at a time: a poll's control file is a million
// votes, and each vote's separator and "-" are then bits of masks made once per block.
template <class Visit>
KELVORA_INLINE void ForEachVoteAndHyphen(std::string_view line, Visit vote) {
  const std::size_t size = line.size();
  std::size_t start = 0;           // of the vote being cut
  std::size_t hyphen = line.npos;  // its first "-", once seen
  // The line's last block, padded with zeros (neither "," nor " " nor "-") to 65 bytes: a
  // separator's space must be inside the line, as it is when looked for byte by byte.
  char last[80];
  for (std::size_t base = 0; base + 1 < size; base += 64) {
    const char* bytes = line.data() + base;
    if (size - base < 65) {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, bytes, size - base);
      bytes = last;
    }
    VoteMasks masks = MasksOf(bytes);
    while (masks.separators != 0) {
      const int at = std::countr_zero(masks.separators);
      const std::size_t separator = base + static_cast<std::size_t>(at);
      const std::uint64_t before = (std::uint64_t{1} << at) - 1;
      if (hyphen == line.npos && (masks.hyphens & before) != 0) {
        hyphen = base + static_cast<std::size_t>(std::countr_zero(masks.hyphens)) - start;
      }
      vote(std::string_view(line.data() + start, separator - start), hyphen);
      start = separator + 2;
      hyphen = line.npos;
      masks.hyphens &= ~(before | (before + 1));  // the ones of this vote and those before
      masks.separators &= masks.separators - 1;
    }
    if (hyphen == line.npos && masks.hyphens != 0) {
      hyphen = base + static_cast<std::size_t>(std::countr_zero(masks.hyphens)) - start;
    }
  }
}
#endif

// The marker's characters have one encoding each, so a line whose bytes lack it is no
// character line; ", " is ASCII, found in the bytes exactly where it is in the text.
bool MayBeCharacterLine(std::string_view bytes) {
  static const std::string marker = EncodeCp932(u"キャラクター");
  return bytes.find(marker) != std::string_view::npos;
}

// A vote cut from a line's bytes, ASCII or not: ",", " " and "-" are below 0x40, never the
// second byte of a character, so they lie where they lie in the text, and a vote's bytes decode
// to the vote's text, its key's bytes to its key's text and its index's to its index's (a byte
// that is no character or the first of a pair decodes to no ASCII). A key found by its bytes
// is the key of the vote's text; a vote not in ASCII whose key is not is decoded, and looked up
// as text, as its bytes may spell a key otherwise.
VoteClass ClassifyDecoded(std::string_view vote, const KeyIndex& keys) {
  const std::u16string text = DecodeCp932(vote);
  return Classify(std::u16string_view(text), text.find(u'-'), keys);
}
KELVORA_INLINE VoteClass ClassifyBytes(std::string_view vote, std::size_t hyphen, bool asciiLine,
                                       const KeyIndex& keys) {
  const VoteClass byBytes = Classify(vote, hyphen, keys);
  if (byBytes.kind != VoteKind::kUnlisted || asciiLine || IsAsciiOnly(vote)) return byBytes;
  return ClassifyDecoded(vote, keys);  // apart, so that the usual way is inlined
}

// The votes of one vote line into `timed` when each has a listed key or none; false for a line
// with any other vote (empty, bad), which the reader interprets in order, as it ends a list.
bool CutCleanVotes(std::string_view line, bool ascii, const KeyIndex& keys,
                   std::vector<CompactVote>& timed, std::uint32_t& count) {
  const std::size_t start = timed.size();
  bool clean = true;
  count = 0;
  ForEachVoteAndHyphen(line, [&](std::string_view vote, std::size_t hyphen) {
    if (!clean) return;
    ++count;
    const VoteClass kind = ClassifyBytes(vote, hyphen, ascii, keys);
    if (kind.kind == VoteKind::kListed) {
      timed.push_back(
          {static_cast<std::uint16_t>(kind.log), static_cast<std::uint16_t>(kind.post)});
    } else if (kind.kind != VoteKind::kUnlisted) {
      clean = false;
    }
  });
  if (!clean) timed.resize(start);
  return clean;
}

// A vote's text from its bytes: for ASCII, each byte is its own character.
std::u16string TextOf(std::string_view vote, bool ascii) {
  return ascii ? std::u16string(vote.begin(), vote.end()) : DecodeCp932(vote);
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
    const bool ascii = IsAsciiOnly(bytes);
    if (!ascii && MayBeCharacterLine(bytes)) {
      const std::u16string text = DecodeCp932(bytes);
      if (IsCharacterLine(text)) return StartCharacter(text, line);
    }
    if (!IsVoteLine(bytes)) return std::nullopt;
    if (characters_.empty()) {
      return messages::VoteBeforeCharacter(path_, line, DecodeCp932(bytes));
    }
    CharacterVotes& chara = characters_.back();
    CutVotes(bytes, ascii, chara, line);
    if (chara.count > kMaxCount) return messages::TooManyVotes(path_, line, chara.name);
    return std::nullopt;
  }

  // Takes a classified batch's lines in order: a line of votes that each have a listed key or
  // none, and that keep its character within the limit, by its classified votes; any other
  // line by Interpret, which makes the same of the first kind.
  std::optional<std::u16string> Join(const LineBatch& batch) {
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const std::uint32_t votes = batch.votes[k];
      if (votes == LineBatch::kNoVotes) continue;
      if (votes != LineBatch::kReadInOrder && !characters_.empty() &&
          characters_.back().count + votes <= kMaxCount) {
        CharacterVotes& chara = characters_.back();
        if (!chara.listEnded) {
          const auto begin = batch.timed.begin();
          chara.timed.insert(chara.timed.end(), begin + (k == 0 ? 0 : batch.timedEnds[k - 1]),
                             begin + batch.timedEnds[k]);
        }
        chara.count += votes;
        continue;
      }
      const std::int64_t line = batch.firstLine + static_cast<std::int64_t>(k);
      if (std::optional<std::u16string> stop = Interpret(batch.Line(k), line)) return stop;
    }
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

  void CutVotes(std::string_view bytes, bool ascii, CharacterVotes& chara, std::int64_t line) {
    ForEachVoteAndHyphen(bytes, [&](std::string_view vote, std::size_t hyphen) {
      // Past the limit the run stops at the end of this line: the votes are only counted.
      if (++chara.count > kMaxCount) return;
      if (keepVotes_) {
        chara.texts.push_back(TextOf(vote, ascii));
        chara.textLines.push_back(line);
      }
      if (!chara.listEnded) {
        Take(ClassifyBytes(vote, hyphen, ascii, keys_), vote, ascii, chara, line);
      }
    });
  }

  void Take(const VoteClass& vote, std::string_view text, bool ascii, CharacterVotes& chara,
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
        chara.fault = messages::VoteWithoutHyphen(path_, line, chara.name, TextOf(text, ascii));
        return;
      case VoteKind::kBadIndex:
        chara.listEnded = true;
        chara.fault = messages::BadPostIndex(path_, line, chara.name, TextOf(text, ascii));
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
  valid_ = !MayBeCharacterLine(bytes) && IsValidUtf8(bytes);
}

void ClassifyBatch(LineBatch& batch, const KeyIndex& keys) {
  batch.votes.resize(batch.size());
  batch.timedEnds.resize(batch.size());
  for (std::size_t k = 0; k < batch.size(); ++k) {
    const std::string_view bytes = batch.Line(k);
    const bool ascii = IsAsciiOnly(bytes);
    std::uint32_t& votes = batch.votes[k];
    if (!ascii && MayBeCharacterLine(bytes)) {
      votes = LineBatch::kReadInOrder;
    } else if (!IsVoteLine(bytes)) {
      votes = LineBatch::kNoVotes;
    } else if (!CutCleanVotes(bytes, ascii, keys, batch.timed, votes)) {
      votes = LineBatch::kReadInOrder;
    }
    batch.timedEnds[k] = batch.timed.size();
  }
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

namespace {

// The lines read on this thread and classified by the batches' helpers (or here).
// `pending` is the line just read, which another follows.
// `encoding` sees every line while it may still be UTF-8 (a CP932 character line ends that).
std::optional<std::u16string> ReadInBatches(ControlReader& reader, CharacterLines& characters,
                                            ControlBatches& batches, std::string_view pending,
                                            Utf8Evidence& encoding) {
  const ControlBatches::Join join = [&](const LineBatch& batch) { return characters.Join(batch); };
  LineBatch* batch = &batches.Open(reader.line());
  batch->Add(pending);
  for (;;) {
    // Copied, as looking for the next line may move the reader's buffer; the last line, known
    // to be the last once no other follows it, is never interpreted.
    const std::string_view next = reader.Next();
    encoding.Add(next);
    batch->Add(next);
    if (reader.AtEnd()) {
      batch->bytes.resize(batch->size() == 1 ? 0 : batch->ends[batch->size() - 2]);
      batch->ends.pop_back();
      return batches.Submit(true, join);
    }
    if (batch->bytes.size() >= ControlBatches::kBatchBytes) {
      if (std::optional<std::u16string> stop = batches.Submit(false, join)) return stop;
      batch = &batches.Open(reader.line() + 1);
    }
  }
}

// Lets the batches' helpers go however the reading ends.
class FinishReading {
 public:
  explicit FinishReading(ControlBatches* batches) : batches_(batches) {}
  ~FinishReading() {
    if (batches_ != nullptr) batches_->FinishReading();
  }
  FinishReading(const FinishReading&) = delete;
  FinishReading& operator=(const FinishReading&) = delete;

 private:
  ControlBatches* batches_;
};

}  // namespace

Phase<std::vector<CharacterVotes>> ReadCharacters(TextReader& control, std::u16string_view path,
                                                  const KeyIndex& keys, bool keepVotes,
                                                  ControlBatches* batches, Utf8Evidence encoding) {
  const FinishReading finish(batches);
  Phase<std::vector<CharacterVotes>> result;
  ControlReader reader(control, path, kHeaderLines);
  CharacterLines characters(keys, keepVotes, path);
  if ((result.stop = reader.RequireLine())) return result;
  // The line just read is interpreted only once another follows: the last one never is. It is
  // copied, as looking for the next line may move the reader's buffer. With helpers, the file
  // goes on in batches past its first bytes: a small one is read sooner alone than handed out.
  const bool batched = batches != nullptr && !keepVotes;
  std::string line(reader.Next());
  std::size_t read = line.size();
  while (!reader.AtEnd()) {
    if (!characters.HasCharacters()) encoding.Add(line);
    if (batched && read >= batches->bytesAlone()) {
      result.stop = ReadInBatches(reader, characters, *batches, line, encoding);
      break;
    }
    if ((result.stop = characters.Interpret(line, reader.line()))) break;
    line.assign(reader.Next());
    read += line.size();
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
