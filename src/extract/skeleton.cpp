/*
 * Reads a control file into a Skeleton in one pass. ReadHeader takes the header through a wrapper
 * that records its bytes, then SkeletonLines sorts the later lines into characters, aliases, votes
 * and lines to pass over. Aliases go to the entrant added last, so the lines have to come in file
 * order. A single map of names and aliases spans all entrants and finds the duplicates. Trouble
 * comes back as message text, and the first message ends the reading.
 */
#include "extract/skeleton.h"

#include <unordered_map>

#include "extract/extract_messages.h"
#include "extract/name_finder.h"
#include "platform/cp932.h"
#include "run/control_lines.h"
#include "run/messages.h"

namespace kelvora::extract {
namespace {

constexpr std::size_t kMaxEntrants = 32767;  // the run's limit of characters

// A reader that keeps the bytes of the lines read through it, so that the run's own reading
// of the header can be used and its lines still written back unchanged.
class KeepingReader : public TextReader {
 public:
  explicit KeepingReader(TextReader& reader) : reader_(reader) {}
  bool AtEndOfStream() override { return reader_.AtEndOfStream(); }
  // Goes through ReadLineBytes so that a line is recorded once, whichever of the two calls reads
  // it.
  std::u16string ReadLine() override { return DecodeCp932(ReadLineBytes()); }
  std::string_view ReadLineBytes() override {
    const std::string_view bytes = reader_.ReadLineBytes();
    lines.emplace_back(bytes);
    return bytes;
  }
  bool ok() const override { return reader_.ok(); }

  std::vector<std::string> lines;

 private:
  TextReader& reader_;
};

// Splits an alias line's text after "別名：" at "、", trimmed; empty pieces are skipped.
std::vector<std::u16string> SplitAliases(std::u16string_view text) {
  std::vector<std::u16string> aliases;
  for (;;) {
    // When no "、" is left, at is npos and substr takes the whole rest, so the last piece is added
    // before the return.
    const std::size_t at = text.find(u'、');
    const std::u16string_view alias = TrimName(text.substr(0, at));
    if (!alias.empty()) aliases.emplace_back(alias);
    if (at == std::u16string_view::npos) return aliases;
    text.remove_prefix(at + 1);
  }
}

class SkeletonLines {
 public:
  SkeletonLines(std::u16string_view path, Skeleton& skeleton) : path_(path), skeleton_(skeleton) {}

  // Returns the message to stop with, or nothing. Aliases are tested before votes so that an alias
  // line holding ", " is refused by Aliases and not silently counted as a vote line.
  std::optional<std::u16string> Interpret(std::string_view bytes, std::int64_t line) {
    const std::u16string text = DecodeCp932(bytes);
    if (IsCharacterLine(text)) return Character(text, bytes, line);
    if (text.starts_with(kAliasPrefix)) return Aliases(text, bytes, line);
    if (IsVoteLine(text)) ++skeleton_.voteLines;
    return std::nullopt;
  }

 private:
  std::optional<std::u16string> Character(std::u16string_view text, std::string_view bytes,
                                          std::int64_t line) {
    if (skeleton_.entrants.size() == kMaxEntrants) {
      return messages::TooManyCharacters(path_, line, text);
    }
    const std::u16string_view name = CharacterName(text);
    if (name.find(u'\t') != std::u16string_view::npos) {
      return messages::TabInName(path_, line, text);
    }
    if (name.empty()) return EmptyName(path_, line, text);
    // The size before emplace_back is the index the new entrant will get. If the text is already
    // taken the map stays as it was, and owner points to the entrant holding it.
    const auto [owner, added] =
        owners_.try_emplace(std::u16string(name), skeleton_.entrants.size());
    if (!added) {
      const Entrant& other = skeleton_.entrants[owner->second];
      // The text may be held as the other entrant's name or as one of its aliases, and the two
      // cases get different messages.
      return other.name == name ? SameName(path_, line, text, other.line)
                                : AliasTaken(path_, line, text, name, other.name);
    }
    Entrant& entrant = skeleton_.entrants.emplace_back();
    entrant.name = name;
    entrant.line = line;
    entrant.characterLine = bytes;
    return std::nullopt;
  }

  std::optional<std::u16string> Aliases(std::u16string_view text, std::string_view bytes,
                                        std::int64_t line) {
    if (skeleton_.entrants.empty()) return AliasBeforeCharacter(path_, line, text);
    if (IsVoteLine(text)) return AliasWithComma(path_, line, text);
    Entrant& entrant = skeleton_.entrants.back();
    const std::size_t self = skeleton_.entrants.size() - 1;
    for (std::u16string& alias : SplitAliases(text.substr(kAliasPrefix.size()))) {
      // The map copies alias, so it can still be moved below. An alias repeated under its own
      // entrant, or equal to that entrant's name, is no error and is not stored again.
      const auto [owner, added] = owners_.try_emplace(alias, self);
      if (!added && owner->second != self) {
        return AliasTaken(path_, line, text, alias, skeleton_.entrants[owner->second].name);
      }
      if (added) entrant.aliases.push_back(std::move(alias));
    }
    entrant.aliasLines.emplace_back(bytes);
    return std::nullopt;
  }

  std::u16string_view path_;
  Skeleton& skeleton_;
  // Every name and alias, and the entrant it belongs to: no text may name two.
  std::unordered_map<std::u16string, std::size_t> owners_;
};

}  // namespace

Phase<Skeleton> ReadSkeleton(TextReader& reader, std::u16string_view path) {
  Phase<Skeleton> result;
  KeepingReader keeping(reader);
  Phase<ControlHeader> header = ReadHeader(keeping, path);
  if (header.stop) {
    result.stop = std::move(header.stop);
    return result;
  }
  result.value.header = std::move(header.value);
  // Later lines are read from reader directly, so this list holds the header's lines and nothing
  // more.
  result.value.headerLines = std::move(keeping.lines);
  constexpr std::int64_t kHeaderLines = 3;
  if (reader.AtEndOfStream()) {
    // A failed read also looks like the end of the stream; ok() tells it from a file that is too
    // short.
    result.stop =
        reader.ok() ? messages::TooFewLines(path, kHeaderLines) : messages::CannotReadInput(path);
    return result;
  }
  SkeletonLines lines(path, result.value);
  std::int64_t number = kHeaderLines + 1;
  // As in the run, the last line is never interpreted: it is copied before the next is read.
  std::string line(reader.ReadLineBytes());
  while (!reader.AtEndOfStream()) {
    if ((result.stop = lines.Interpret(line, number))) return result;
    line.assign(reader.ReadLineBytes());
    ++number;
  }
  // Without this test a read error in the middle would pass off a partial list of entrants as the
  // whole file.
  if (!reader.ok()) result.stop = messages::CannotReadInput(path);
  return result;
}

}  // namespace kelvora::extract
