#pragma once

// What the extraction dialog does, the same under every toolkit. Its boxes start from the Input
// file box's control file as the skeleton, an output beside it (graphbase.txt →
// graphbase_抽出.txt), the poll date left empty (the date most posts with a name have), the
// opening and closing times 0:00:00 and 23:00:59, one entrant a post and the markers <<,>>.
// 抽出 reads every box with the parsers the command line uses and names the first box that is
// wrong; it then extracts under the wait cursor, shows what the extraction printed and its
// summary (the counted votes, a count per kind) in the summary box, and keeps the generated
// file for the main window's Input file box.
//
//   ExtractPresenter dialog(view, files);  // extract::Extract unless another is given
//   dialog.Load(skeleton, output);
//   dialog.Run();                          // on 抽出
//   dialog.Generated();                    // once closed: the file written, if any

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "extract/extract.h"
#include "extract/extract_options.h"
#include "form/extract_view.h"

namespace kelvora {

class TextFiles;
class WindowServices;

// Each box's caption, in the order of ExtractField (the mnemonics as both windows show them).
inline constexpr std::array<std::u16string_view, kExtractFieldCount> kExtractFieldCaptions = {
    u"ひな形(&S):",   u"出力(&O):",        u"投票日(&D):", u"開始時刻(&B):",
    u"締切時刻(&C):", u"1レスの票数(&N):", u"票の印(&M):",
};
// What a box is called in a message: its caption without the mnemonic and the colon.
std::u16string_view ExtractFieldName(ExtractField field);

// The skeleton's and the output's dialogs: text files first, preselected.
inline constexpr const auto& kControlFileFilters = kTextFilesFirst;

// The default output for a skeleton: beside it, "_抽出" added to its name.
std::u16string ExtractedBeside(std::u16string_view skeleton);

class ExtractPresenter {
 public:
  using Extraction = std::function<extract::ExtractSummary(const extract::ExtractOptions&,
                                                           WindowServices&, TextFiles&)>;

  ExtractPresenter(ExtractView& view, TextFiles& files, Extraction extraction = extract::Extract)
      : view_(view), files_(files), extraction_(std::move(extraction)) {}

  void Load(std::u16string_view skeleton, std::u16string_view output);
  void PickSkeleton();  // 参照… beside the skeleton's box
  void PickOutput();    // 参照… beside the output's box
  void Run();           // 抽出

  // The options the boxes hold, or nothing after a message naming the first wrong box.
  std::optional<extract::ExtractOptions> ReadOptions();
  // The file the last finished extraction wrote; nothing before one.
  const std::optional<std::u16string>& Generated() const { return generated_; }

 private:
  void RunNow();
  void Refuse(ExtractField field, std::u16string_view problem, bool quote = true);

  ExtractView& view_;
  TextFiles& files_;
  Extraction extraction_;
  std::optional<std::u16string> generated_;
};

}  // namespace kelvora
