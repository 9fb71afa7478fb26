#pragma once

// The texts shown when a table cannot be read back, or a chart or ranking cannot be written.
// Like the run's messages they name the file and, where there is one, the line and its text:
//   表ファイルの時刻の列が正しくありません (3:00 のはずです)
//   ファイル: /home/u/goutput.txt
//   行: 5
//   内容: 4:00	3	6

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace kelvora::messages {

// With the reason (理由: ...) where the system gave one: a folder, a FIFO, no permission.
std::u16string CannotOpenTable(std::u16string_view path, const FileResult& why = {});
std::u16string CannotReadTable(std::u16string_view path);
std::u16string BadTableHeader(std::u16string_view path, std::u16string_view text);
std::u16string BadTableHour(std::u16string_view path, std::int64_t line, std::u16string_view text,
                            int hour);
std::u16string BadTableCells(std::u16string_view path, std::int64_t line, std::u16string_view text,
                             std::size_t cells, std::size_t expected);
std::u16string BadTableCount(std::u16string_view path, std::int64_t line, std::u16string_view text,
                             std::u16string_view name, std::u16string_view count);
std::u16string TableTooShort(std::u16string_view path, std::int64_t lines);
std::u16string TableTooLong(std::u16string_view path, std::int64_t line, std::u16string_view text);
// With the system's reason as a last item (理由: ...) where it gave one.
std::u16string CannotWriteChart(std::u16string_view path, const FileResult& why = {});
std::u16string CannotWriteRanking(std::u16string_view path, const FileResult& why = {});
std::u16string AskReplaceChart(std::u16string_view path);
std::u16string AskReplaceRanking(std::u16string_view path);
std::u16string NoPngInThisBuild(std::u16string_view path);

}  // namespace kelvora::messages
