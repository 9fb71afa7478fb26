#pragma once

// The texts the run shows the user. Every stop names the file and, where there is one, the line
// and the text that caused it, one item a line:
//   Input file の投票行がキャラクター行より前にあります
//   ファイル: /home/u/graphbase.txt
//   行: 4
//   内容: 1072915200-5,
// Where the system said why a file failed, a last item gives its reason:
//   理由: Is a directory
// Quoted texts and paths are cut to about 200 characters, marked by "…", so that a huge line
// gives a message that still fits a screen.

#include <cstdint>
#include <string>
#include <string_view>

#include "logs/cres.h"
#include "platform/file_result.h"

namespace kelvora::messages {

inline constexpr std::u16string_view kInputMissing = u"Input file が存在しません";
inline constexpr std::u16string_view kAskOverwrite =
    u"Output file は存在しますが、そのまま実行しますか？";
inline constexpr std::u16string_view kFinished = u"終了しました";
// No memory left; a run adds the file it was reading (OutOfMemory), a window's action does not.
inline constexpr std::u16string_view kOutOfMemory = u"メモリが足りないため実行できません";
// A window's action that failed in a way no message of its own describes.
inline constexpr std::u16string_view kUnexpectedFailure =
    u"予期しないエラーのため、この操作を中止しました";

// kInputMissing with the path that was looked at: a relative one in `currentFolder`.
std::u16string InputMissing(std::u16string_view path, const std::u16string& currentFolder = {});
std::u16string SameFile(std::u16string_view path);
std::u16string CannotOpenInput(std::u16string_view path, const FileResult& why = {});
std::u16string CannotReadInput(std::u16string_view path);
std::u16string CannotCreateOutput(std::u16string_view path, const FileResult& why = {});
// Also the refusal of a table that would replace a file the run reads.
std::u16string CannotWriteOutput(std::u16string_view path, const FileResult& why = {});
// The control file was saved as UTF-8: how to save it as Shift_JIS.
std::u16string Utf8Control(std::u16string_view path);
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
// `path` is the log's path in the run's own form ("logs\\1.dat"); the message gives the path
// the system was asked for and, when the folder of line 1 is relative, the folder it is in.
std::u16string LogFailed(LogError error, std::u16string_view path, std::u16string_view key,
                         const FileResult& why = {}, const std::u16string& currentFolder = {});

// The items naming where a message's cause is: "\nファイル: " and the path (a PathExcerpt);
// with "\n行: " and the line; with "\n内容: " and the line's text (an Excerpt).
std::u16string FileLine(std::u16string_view path);
std::u16string LineItems(std::u16string_view path, std::int64_t line);
std::u16string LineItems(std::u16string_view path, std::int64_t line, std::u16string_view text);

// "\n理由: " and the system's reason for a failed file operation; empty when it gave none. For a
// file the run read, also the path it was read by ("\n読み込んだファイル: logs\1.dat").
std::u16string ReasonLine(const FileResult& why);

// A text with its control characters made visible: a NUL as "\0", ESC as "\x1B", and so every
// C0 control but TAB, DEL and the C1 controls; for quotes, and for a terminal that shows a text.
std::u16string Visible(std::u16string_view text);

// At most kExcerptLength characters of a text, with "…" where it was cut, made Visible.
inline constexpr std::size_t kExcerptLength = 200;
std::u16string Excerpt(std::u16string_view text);
// The same for a path, cut in the middle so that its start and its file name both show.
std::u16string PathExcerpt(std::u16string_view path);

}  // namespace kelvora::messages
