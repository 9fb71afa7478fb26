// 表示 → 検票 on the Win32 window, in this process: the menu item follows the runs, the check
// window lists the sample's findings, filters them by kind, sorts them by a clicked column and
// saves the rows shown as the report kelvora-cli writes.

#include "win32/check_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/text.h"
#include "win32/form1.h"
#include "win32/form_fixture.h"
#include "win32/wide.h"

namespace kelvora::win32 {
namespace {

bool Greyed(Form1& form, std::wstring_view command) {
  HMENU bar = GetMenu(form.Handle());
  for (int m = 0; m < GetMenuItemCount(bar); ++m) {
    HMENU popup = GetSubMenu(bar, m);
    for (int c = 0; c < GetMenuItemCount(popup); ++c) {
      if (Caption(popup, c) == command)
        return (GetMenuState(popup, static_cast<UINT>(c), MF_BYPOSITION) & MF_GRAYED) != 0;
    }
  }
  ADD_FAILURE() << "no such menu command";
  return false;
}

// The column `column` of every row the list shows, in the order shown.
std::vector<std::wstring> Column(const CheckWindow& check, int column) {
  std::vector<std::wstring> cells;
  for (int r = 0; r < ListView_GetItemCount(check.FindingList); ++r) {
    wchar_t text[512] = {};
    ListView_GetItemText(check.FindingList, r, column, text, 512);
    cells.emplace_back(text);
  }
  return cells;
}

std::vector<std::wstring> Headers(const CheckWindow& check) {
  std::vector<std::wstring> titles;
  HWND header = ListView_GetHeader(check.FindingList);
  for (int c = 0; c < Header_GetItemCount(header); ++c) {
    wchar_t text[64] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    Header_GetItem(header, c, &item);
    titles.emplace_back(text);
  }
  return titles;
}

// Picks the kind whose item starts with `kind` " (", as a choice in the drop-down does.
void ShowKind(CheckWindow& check, const std::wstring& kind) {
  const std::wstring prefix = kind + L" (";
  const LRESULT at = SendMessageW(check.KindFilter, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(prefix.c_str()));
  ASSERT_NE(at, CB_ERR) << Utf16(kind).size();
  SendMessageW(check.KindFilter, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  SendMessageW(check.Handle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(check.KindFilter), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(check.KindFilter));
}

// A click on a column's header, as the list reports it to its window.
void ClickHeader(CheckWindow& check, int column) {
  NMLISTVIEW click = {};
  click.hdr.hwndFrom = check.FindingList;
  click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(check.FindingList));
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageW(check.Handle(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}

std::size_t CrLfs(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2))
    ++count;
  return count;
}

class Win32Check : public Win32Form {};

TEST_F(Win32Check, CheckWindowListsFiltersSortsAndSavesTheFindingsOfTheRun) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  HMENU view = GetSubMenu(GetMenu(form.Handle()), 1);
  ASSERT_EQ(GetMenuItemCount(view), 2);
  EXPECT_EQ(Caption(view, 0), L"グラフ");
  EXPECT_EQ(Caption(view, 1), L"検票");
  EXPECT_TRUE(Greyed(form, L"検票"));  // nothing to check before a run
  LoadSample(form);
  Click(form.CommandExecute);
  EXPECT_EQ(form.Picture1().Lines().back(), L"確認が必要な票: 19 票 (表示 → 検票)");
  EXPECT_FALSE(Greyed(form, L"検票"));
  Choose(form, L"表示", L"検票");
  ASSERT_TRUE(form.Check);
  CheckWindow& check = *form.Check;
  EXPECT_TRUE(IsWindowVisible(check.Handle()));
  EXPECT_EQ(GetWindow(check.Handle(), GW_OWNER), form.Handle());
  EXPECT_EQ(Text(check.Handle()), L"検票");
  EXPECT_TRUE(GetWindowLongW(check.Handle(), GWL_STYLE) & WS_THICKFRAME);
  EXPECT_EQ(ClassOf(check.FindingList), WC_LISTVIEWW);
  EXPECT_EQ(GetWindowLongW(check.FindingList, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);

  EXPECT_EQ(ListView_GetItemCount(check.FindingList), 19);
  EXPECT_EQ(Headers(check), (std::vector<std::wstring>{L"種類", L"キャラクター", L"行", L"票",
                                                       L"キー", L"番号", L"3番目の欄", L"説明"}));
  EXPECT_EQ(Text(check.CountLabel), L"19 / 19 件");
  EXPECT_EQ(Text(check.KindFilter), L"すべて (19)");
  // 説明 shows right after 種類, in sight without scrolling.
  int order[8] = {};
  ASSERT_TRUE(ListView_GetColumnOrderArray(check.FindingList, 8, order));
  EXPECT_EQ(order[1], 7);
  RECT reason;
  ASSERT_TRUE(ListView_GetSubItemRect(check.FindingList, 0, 7, LVIR_BOUNDS, &reason));
  RECT list;
  GetClientRect(check.FindingList, &list);
  EXPECT_LT(reason.left, list.right / 2);
  // The font is chosen once, not again on every step of a resize.
  const LRESULT font = SendMessageW(check.FindingList, WM_GETFONT, 0, 0);
  SetWindowPos(check.Handle(), nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(SendMessageW(check.FindingList, WM_GETFONT, 0, 0), font);

  // Saved as listed, it is the report kelvora-cli writes.
  const std::filesystem::path saved = dir.path() / "report.tsv";
  dialogs.saves = {SaveChoice{Utf16(saved.wstring()), 0}, SaveChoice{Utf16(saved.wstring()), 0}};
  Click(check.SaveButton);
  EXPECT_EQ(dialogs.messages, std::vector<std::u16string>{});
  EXPECT_EQ(dialogs.saveFilters, (std::vector<std::u16string>{u"タブ区切りテキスト (*.tsv *.txt)",
                                                              u"すべてのファイル (*.*)"}));
  EXPECT_TRUE(ReadBytes(saved) == ReadBytes(sample_ / "expected" / "report.tsv"));

  ShowKind(check, L"時刻なし");
  EXPECT_EQ(Column(check, 0), std::vector<std::wstring>(8, L"時刻なし"));
  EXPECT_EQ(Column(check, 6), std::vector<std::wstring>(8, L"あぼーん"));
  EXPECT_EQ(Text(check.CountLabel), L"8 / 19 件");
  Click(check.SaveButton);                                      // only the rows shown
  EXPECT_EQ(dialogs.saveStarts.at(1), Utf16(saved.wstring()));  // where the last went
  EXPECT_EQ(CrLfs(ReadBytes(saved)), 9u);
  ShowKind(check, L"ログの範囲外");
  EXPECT_EQ(Column(check, 3), std::vector<std::wstring>{L"1073001600-45"});
  ShowKind(check, L"未登録のスレッド");
  EXPECT_EQ(Column(check, 3), std::vector<std::wstring>{L"1072800000-12"});
  ShowKind(check, L"締切後");
  EXPECT_EQ(Column(check, 2), (std::vector<std::wstring>{L"11", L"13", L"13", L"28", L"28"}));

  // Sorted by line as numbers, not as text ("9" after "28"); a second click turns it round.
  ShowKind(check, L"すべて");
  ClickHeader(check, 2);
  EXPECT_EQ(Column(check, 2).front(), L"6");
  EXPECT_EQ(Column(check, 2).back(), L"29");
  ClickHeader(check, 2);
  EXPECT_EQ(Column(check, 2).front(), L"29");
  EXPECT_EQ(Column(check, 2).back(), L"6");
  // Other columns sort as text.
  ClickHeader(check, 0);
  const std::vector<std::wstring> kinds = Column(check, 0);
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
  EXPECT_EQ(check.Shown().size(), 19u);

  const std::u16string nowhere = Utf16((dir.path() / "none" / "report.tsv").wstring());
  dialogs.saves = {SaveChoice{nowhere, 0}};
  Click(check.SaveButton);
  // The system's own wording follows as the reason.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(
      dialogs.messages[0].rfind(u"検票の表を書き込めません\nファイル: " + nowhere + u"\n理由: ", 0),
      0u);

  // Closed, it hides; 検票 shows it again.
  SendMessageW(check.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(check.Handle()));
  Choose(form, L"表示", L"検票");
  EXPECT_TRUE(IsWindowVisible(check.Handle()));
}

// The kinds of a hand-made list's slips are listed and offered in the kind filter like any.
TEST_F(Win32Check, SlipsOfAHandMadeListAreListedByKind) {
  Form1 form(dialogs, files, exit);
  LoadSample(form);
  const std::filesystem::path input = dir.path() / "graphbase.txt";
  std::string bytes = ReadBytes(input);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  lines[5].erase(lines[5].size() - 2);  // line 6 without the ", " after its last vote
  lines.resize(29);                     // the closing lines deleted: line 29 is the last
  std::ofstream out(input, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  Click(form.CommandExecute);
  EXPECT_EQ(form.Picture1().Lines().back(), L"確認が必要な票: 24 票 (表示 → 検票)");
  Choose(form, L"表示", L"検票");
  ASSERT_TRUE(form.Check);
  CheckWindow& check = *form.Check;
  ShowKind(check, L"最終行の票");
  EXPECT_EQ(Column(check, 1), std::vector<std::wstring>{L"冬木ゆき"});
  EXPECT_EQ(Column(check, 2), std::vector<std::wstring>{L"29"});
  EXPECT_EQ(Text(check.CountLabel), L"1 / 19 件");
  ShowKind(check, L"末尾の票");
  EXPECT_EQ(Column(check, 2), std::vector<std::wstring>{L"6"});
  EXPECT_EQ(Column(check, 3), std::vector<std::wstring>{L"1072915200-14"});
  EXPECT_NE(Column(check, 7).at(0).find(L"読まれていません"), std::wstring::npos);
}

TEST_F(Win32Check, CleanPollAddsNoLineAndAStopGreysTheCheck) {
  Form1 form(dialogs, files, exit);
  InDirectory in(dir.path());
  std::filesystem::create_directory(dir.path() / "logs");
  std::ofstream(dir.path() / "graphbase.txt", std::ios::binary)
      << testing::Sjis("logs\r\n題\r\n1\r\n■キャラクターＡ\r\n1-0, \r\n以上\r\n");
  std::ofstream(dir.path() / "logs" / "1.dat", std::ios::binary)
      << testing::Sjis("名無し<>sage<>2004/01/01(木) 12:00:00 ID:a<>本文<>\r\n");
  SetWindowTextW(form.TextInput, (dir.path() / "graphbase.txt").wstring().c_str());
  SetWindowTextW(form.TextOutput, (dir.path() / "goutput.txt").wstring().c_str());
  Click(form.CommandExecute);
  EXPECT_EQ(form.Picture1().Lines(), (std::vector<std::wstring>{L"logs", L"題", L"終了しました"}));
  EXPECT_FALSE(Greyed(form, L"検票"));
  Choose(form, L"表示", L"検票");
  ASSERT_TRUE(form.Check);
  EXPECT_EQ(ListView_GetItemCount(form.Check->FindingList), 0);
  EXPECT_EQ(Text(form.Check->CountLabel), L"確認が必要な票はありません");
  EXPECT_FALSE(IsWindowEnabled(form.Check->SaveButton));

  // A run that stops greys it again.
  SetWindowTextW(form.TextInput, (dir.path() / "none.txt").wstring().c_str());
  Click(form.CommandExecute);
  EXPECT_TRUE(Greyed(form, L"検票"));
}

}  // namespace
}  // namespace kelvora::win32
