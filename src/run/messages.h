#pragma once

// The texts the run shows the user. Every stop names the file and, where there is one, the line
// and the text that caused it, one item a line:
//   Input file の投票行がキャラクター行より前にあります
//   ファイル: /home/u/graphbase.txt
//   行: 4
//   内容: 1072915200-5,

#include <cstdint>
#include <string>
#include <string_view>

#include "logs/cres.h"

namespace kelvora::messages {

inline constexpr std::u16string_view kInputMissing = u"Input file が存在しません";
inline constexpr std::u16string_view kAskOverwrite =
    u"Output file は存在しますが、そのまま実行しますか？";
inline constexpr std::u16string_view kFinished = u"終了しました";

std::u16string SameFile(std::u16string_view path);
std::u16string CannotOpenInput(std::u16string_view path);
std::u16string CannotReadInput(std::u16string_view path);
std::u16string CannotCreateOutput(std::u16string_view path);
std::u16string CannotWriteOutput(std::u16string_view path);
std::u16string TooFewLines(std::u16string_view path, std::int64_t lines);
std::u16string TooManyKeys(std::u16string_view path, std::int64_t keys);
std::u16string VoteBeforeCharacter(std::u16string_view path, std::int64_t line,
                                   std::u16string_view text);
std::u16string TabInName(std::u16string_view path, std::int64_t line, std::u16string_view text);
std::u16string TooManyCharacters(std::u16string_view path, std::int64_t line,
                                 std::u16string_view text);
std::u16string TooManyVotes(std::u16string_view path, std::int64_t line, std::u16string_view name);
std::u16string VoteWithoutHyphen(std::u16string_view path, std::int64_t line,
                                 std::u16string_view name, std::u16string_view vote);
std::u16string BadPostIndex(std::u16string_view path, std::int64_t line, std::u16string_view name,
                            std::u16string_view vote);
std::u16string OutOfMemory(std::u16string_view path);
std::u16string LogFailed(LogError error, std::u16string_view path, std::u16string_view key);

}  // namespace kelvora::messages
