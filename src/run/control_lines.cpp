#include "run/control_lines.h"

namespace kelvora {

std::vector<std::u16string> SplitKeys(std::u16string_view line) {
  std::vector<std::u16string> keys;
  for (;;) {
    std::size_t at = line.find(u' ');
    keys.emplace_back(line.substr(0, at));
    if (at == std::u16string_view::npos) return keys;
    line.remove_prefix(at + 1);
  }
}

bool IsCharacterLine(std::u16string_view line) {
  return line.find(u"キャラクター") != std::u16string_view::npos;
}

bool IsVoteLine(std::u16string_view line) {
  return line.find(u", ") != std::u16string_view::npos;
}

bool IsVoteLine(std::string_view bytes) {
  return bytes.find(", ") != std::string_view::npos;
}

std::u16string_view CharacterName(std::u16string_view line) {
  constexpr std::size_t kNameStart = 7;
  if (line.size() <= kNameStart) return {};
  std::u16string_view name = line.substr(kNameStart);
  return name.substr(0, name.find(u'　'));
}

std::size_t CountVoteSeparators(std::string_view line) {
  // A plain loop without early exit: the compiler turns it into vector code.
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    count +=
        static_cast<std::size_t>(line[i] == ',') & static_cast<std::size_t>(line[i + 1] == ' ');
  }
  return count;
}

std::optional<VoteParts> SplitVote(std::u16string_view vote) {
  std::size_t at = vote.find(u'-');
  if (at == std::u16string_view::npos) return std::nullopt;
  return VoteParts{vote.substr(0, at), vote.substr(at + 1)};
}

std::optional<std::int16_t> ParsePostIndex(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > 32767) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace kelvora
