#pragma once

// The texts an extraction shows when it stops, in the run's style: what is wrong, then the file,
// the line and the text, one item a line (see run/messages.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora::extract {

std::u16string EmptyName(std::u16string_view path, std::int64_t line, std::u16string_view text);
std::u16string SameName(std::u16string_view path, std::int64_t line, std::u16string_view text,
                        std::int64_t firstLine);
std::u16string AliasTaken(std::u16string_view path, std::int64_t line, std::u16string_view text,
                          std::u16string_view alias, std::u16string_view owner);
std::u16string AliasBeforeCharacter(std::u16string_view path, std::int64_t line,
                                    std::u16string_view text);
std::u16string AliasWithComma(std::u16string_view path, std::int64_t line,
                              std::u16string_view text);
// A log whose lines do not have the date in the third field; `fourth` when they have it in the
// fourth, as another board's raw logs do.
std::u16string ForeignLog(std::u16string_view path, std::u16string_view key, std::int64_t lines,
                          std::int64_t dated, bool fourth);
std::u16string NoPollDate();
std::u16string EmptyMarker();
std::u16string BadPollDate(std::u16string_view date);
std::u16string BadCodePattern(std::u16string_view pattern);
std::u16string CannotWriteList(std::u16string_view path, std::u16string_view why);
std::u16string ListIsAnInput(std::u16string_view path);

}  // namespace kelvora::extract
