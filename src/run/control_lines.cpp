/*
 * Recognises and cuts a control file's lines by stateless searches; the views returned point into
 * the caller's text, which must outlive them.
 */
#include "run/control_lines.h"

namespace kelvora {

std::vector<std::u16string> SplitKeys(std::u16string_view line) {
  std::vector<std::u16string> keys;
  for (;;) {
    std::size_t at = line.find(u' ');
    keys.emplace_back(line.substr(0, at));
    // At npos the piece just added was the whole rest, so the result is never empty.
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
  // substr throws when its start is past the end.
  if (line.size() <= kNameStart) return {};
  std::u16string_view name = line.substr(kNameStart);
  return name.substr(0, name.find(u'　'));
}

std::optional<VoteParts> SplitVote(std::u16string_view vote) {
  std::size_t at = vote.find(u'-');
  if (at == std::u16string_view::npos) return std::nullopt;
  // Only the first "-" cuts: "100-5-2" gives "100" and "5-2", and "100-" an empty index.
  return VoteParts{vote.substr(0, at), vote.substr(at + 1)};
}

}  // namespace kelvora
