#pragma once

// What every window's file dialogs are asked and answer, the same under every toolkit: the
// choices of the type list, and a file chosen for saving with the choice selected then.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

// One choice of a file dialog's type list: its caption and its pattern.
struct FileFilter {
  std::u16string_view caption;
  std::u16string_view pattern;
};

// A file chosen in a save dialog, with the filter (an index into the filters) selected then.
struct SaveChoice {
  std::u16string file;
  std::size_t filter = 0;
};

// Text files first, preselected, then all files: for opening or writing a control file or a
// table.
inline constexpr std::array<FileFilter, 2> kTextFilesFirst = {{
    {u"テキスト ファイル (*.txt)", u"*.txt"},
    {u"すべてのファイル (*.*)", u"*.*"},
}};

}  // namespace kelvora
