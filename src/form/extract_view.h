#pragma once

// The extraction dialog (ファイル → 票の抽出…) as its behaviour sees it: its boxes, the summary
// box, the file dialogs, the modal boxes and the wait cursor. The dialog binds its controls to
// it and hands every event to ExtractPresenter.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/file_dialogs.h"

namespace kelvora {

// The dialog's boxes, in their order on screen.
enum class ExtractField { kSkeleton, kOutput, kPollDate, kOpen, kClose, kPerPost, kMarkers };
inline constexpr std::size_t kExtractFieldCount = 7;

class ExtractView {
 public:
  virtual ~ExtractView() = default;

  virtual std::u16string FieldText(ExtractField field) const = 0;
  virtual void SetFieldText(ExtractField field, std::u16string_view text) = 0;
  virtual void FocusField(ExtractField field) = 0;  // and selects its text

  // The summary box: what the extraction printed and its counts.
  virtual void ClearStatus() = 0;
  virtual void PrintLine(std::u16string_view text) = 0;

  virtual std::optional<std::u16string> OpenFile(std::u16string_view startFile,
                                                 std::span<const FileFilter> filters,
                                                 std::size_t preselected) = 0;
  virtual std::optional<SaveChoice> SaveFile(std::u16string_view startFile,
                                             std::span<const FileFilter> filters,
                                             std::size_t preselected) = 0;
  virtual void Message(std::u16string_view text) = 0;
  virtual bool Question(std::u16string_view text) = 0;  // true for OK
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace kelvora
