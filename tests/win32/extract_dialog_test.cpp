// ファイル → 票の抽出… on the Win32 window, in this process: the menu opens the modal dialog
// over the Input file box's file, its boxes and buttons reach the presenter, its summary shows,
// and once it is closed the generated file is in the Input file box. What the dialog decides is
// tested once, in the presenter's test.

#include "win32/extract_dialog.h"

#include <gtest/gtest.h>

#include "win32/form1.h"
#include "win32/form_fixture.h"
#include "win32/wide.h"

namespace kelvora::win32 {
namespace {

// What the timer saw in the dialog and did with it.
struct Seen {
  bool found = false;
  bool ownerDisabled = false;
  std::wstring title;
  std::vector<std::wstring> fields;
  std::wstring summary;
};
Seen* gSeen = nullptr;
HWND gOwner = nullptr;

BOOL CALLBACK FindExtractDialog(HWND window, LPARAM found) {
  if (ClassOf(window) == L"KelvoraExtract" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Once the dialog is up: reads its boxes, asks for ten names a post, presses 抽出, reads the
// summary and presses 閉じる, as a user would.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (gSeen == nullptr || gSeen->found) return;
  HWND window = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindExtractDialog, reinterpret_cast<LPARAM>(&window));
  if (window == nullptr) return;
  auto* dialog = reinterpret_cast<ExtractDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  Seen& seen = *gSeen;
  seen.found = true;
  seen.title = Text(window);
  seen.ownerDisabled = !IsWindowEnabled(gOwner);
  for (std::size_t f = 0; f < kExtractFieldCount; ++f)
    seen.fields.push_back(Text(dialog->Field(ExtractField(f))));
  SetWindowTextW(dialog->Field(ExtractField::kPerPost), L"10");
  Click(dialog->RunButton);
  seen.summary = Text(dialog->Summary);
  Click(dialog->CloseButton);
}

class Win32Extract : public Win32Form {};

TEST_F(Win32Extract, MenuOpensTheDialogAndTheGeneratedFileGoesIntoTheInputBox) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  SetWindowTextW(form.TextInput, L"C:\\poll\\graphbase.txt");
  std::vector<extract::ExtractOptions> given;
  form.Extraction = [&](const extract::ExtractOptions& options, WindowServices& window,
                        TextFiles&) {
    given.push_back(options);
    window.PrintLine(u"ログを読みました");
    extract::ExtractSummary summary;
    summary.outcome = RunOutcome::kFinished;
    return summary;
  };
  Seen seen;
  gSeen = &seen;
  gOwner = form.Handle();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveDialog);
  Choose(form, L"ファイル", L"票の抽出…");
  KillTimer(nullptr, timer);
  gSeen = nullptr;

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, L"票の抽出");
  EXPECT_TRUE(seen.ownerDisabled);  // modal
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  const std::vector<std::wstring> defaults = {L"C:\\poll\\graphbase.txt",
                                              L"C:\\poll\\graphbase_抽出.txt",
                                              L"",
                                              L"0:00:00",
                                              L"23:00:59",
                                              L"1",
                                              L"<<,>>"};
  EXPECT_EQ(seen.fields, defaults);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].perPost, 10);
  EXPECT_EQ(seen.summary.rfind(L"ログを読みました\r\n", 0), 0u);
  EXPECT_EQ(Text(form.TextInput), L"C:\\poll\\graphbase_抽出.txt");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Win32Extract, BoxesHaveTheirCaptionsWithTheQtWindowsAltKeys) {
  ExtractDialog dialog(nullptr, dialogs, files, {});
  dialog.Load(u"a.txt", u"b.txt");
  EXPECT_EQ(Text(dialog.RunButton), L"抽出(&X)");
  EXPECT_EQ(Text(dialog.CloseButton), L"閉じる");
  EXPECT_EQ(Text(dialog.SkeletonButton), L"参照…");
  // A wrong box is named and gets the focus.
  SetWindowTextW(dialog.Field(ExtractField::kOpen), L"25:00:00");
  ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
  Click(dialog.RunButton);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            u"開始時刻が正しくありません (H:MM:SS、0:00:00 から 23:59:59)\n開始時刻: 25:00:00");
}

}  // namespace
}  // namespace kelvora::win32
