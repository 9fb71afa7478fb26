// The Win32 window's menu bar and its chart window, in this process: the real windows, menus
// chosen as a click on them would, the boxes answered by a fake, the clipboard read back.

#include "win32/chart_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <new>

#include "chart/chart_files.h"
#include "kelvora_version.h"
#include "support/chart_tables.h"
#include "win32/clipboard.h"
#include "win32/form1.h"
#include "win32/form_fixture.h"
#include "win32/wide.h"

namespace kelvora::win32 {
namespace {

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<no clipboard>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

SIZE ClipboardPictureSize() {
  SIZE size = {0, 0};
  if (!OpenClipboard(nullptr)) return size;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
    size = {header->biWidth, header->biHeight};
    GlobalUnlock(data);
  }
  CloseClipboard();
  return size;
}

std::u16string U16(const std::filesystem::path& path) {
  return Utf16(path.wstring());
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

const std::u16string kSampleTitle = u"第3回 学園キャラクター人気投票 (2004/01/01)";

class Win32Chart : public Win32Form {
 protected:
  Win32Chart() { GdiplusStartup(&gdiplus_, &input_, nullptr); }
  ~Win32Chart() override { Gdiplus::GdiplusShutdown(gdiplus_); }

  // The PNG file's size, as GDI+ decodes it.
  SIZE PngSize(const std::filesystem::path& file) {
    Gdiplus::Bitmap png(file.wstring().c_str());
    return {static_cast<LONG>(png.GetWidth()), static_cast<LONG>(png.GetHeight())};
  }

 private:
  Gdiplus::GdiplusStartupInput input_;
  ULONG_PTR gdiplus_ = 0;
};

TEST_F(Win32Chart, MenuBarHasItsMenusOutsideTheClientArea) {
  Form1 form(dialogs, files, exit);
  HMENU bar = GetMenu(form.Handle());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, form.MenuBar);
  struct Case {
    std::wstring menu;
    std::vector<std::wstring> commands;
  };
  // With the mnemonics the Qt window has too.
  const Case cases[] = {{L"ファイル(&F)", {L"表を開く(&O)…", L"票の抽出(&E)…"}},
                        {L"表示(&V)", {L"グラフ(&G)", L"検票(&K)"}},
                        {L"ヘルプ(&H)", {L"バージョン情報(&A)"}}};
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(std::size(cases)));
  for (int m = 0; m < GetMenuItemCount(bar); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(RawCaption(bar, m), cases[m].menu);
    HMENU popup = GetSubMenu(bar, m);
    ASSERT_NE(popup, nullptr);
    std::vector<std::wstring> commands;
    for (int c = 0; c < GetMenuItemCount(popup); ++c) commands.push_back(RawCaption(popup, c));
    EXPECT_EQ(commands, cases[m].commands);
  }
  // The menu takes its own room above the client area, which keeps 4665 x 4575 twips.
  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, MulDiv(4665, form.Dpi(), 1440));
  EXPECT_EQ(client.bottom, MulDiv(4575, form.Dpi(), 1440));
  MENUBARINFO menu = {};
  menu.cbSize = sizeof menu;
  ASSERT_TRUE(GetMenuBarInfo(form.Handle(), OBJID_MENU, 0, &menu));
  POINT origin = {0, 0};
  ClientToScreen(form.Handle(), &origin);
  EXPECT_GT(menu.rcBar.bottom, menu.rcBar.top);
  EXPECT_LT(menu.rcBar.top, origin.y);
  // The frame holds the caption, the bar and the client area (wine counts the line under the
  // bar as the bar's, Windows as the client edge's: hence no exact equation).
  RECT frame;
  GetWindowRect(form.Handle(), &frame);
  EXPECT_GE(frame.bottom - frame.top, client.bottom + GetSystemMetrics(SM_CYCAPTION) +
                                          (menu.rcBar.bottom - menu.rcBar.top) - 1);
}

TEST_F(Win32Chart, VersionBoxGivesTheNameAndTheVersion) {
  Form1 fake(dialogs, files, exit);
  Choose(fake, L"ヘルプ", L"バージョン情報");
  const std::u16string expected = u"Kelvora バージョン " KELVORA_VERSION;
  EXPECT_EQ(dialogs.messages, std::vector<std::u16string>{expected});
  EXPECT_NE(std::string(KELVORA_VERSION), "");

  // The real box: a MessageBoxW titled "Kelvora" with that text and only OK.
  SystemDialogs real;
  Form1 form(real, files, exit);
  form.Show(SW_SHOW);
  SeenBox seen;
  {
    BoxAnswer answer(seen, IDOK);
    Choose(form, L"ヘルプ", L"バージョン情報");
  }
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, L"Kelvora");
  EXPECT_EQ(seen.text, Wide(expected));
  EXPECT_TRUE(seen.ok);
  EXPECT_FALSE(seen.cancel);
}

TEST_F(Win32Chart, ChartAfterARunShowsTheRunAndSavesPngAndSvg) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  LoadSample(form);
  Click(form.CommandExecute);
  ASSERT_EQ(form.Picture1().Lines().size(), 4u);  // with the check's line
  // The run's table is charted, not what the box says now.
  SetWindowTextW(form.TextOutput, (dir.path() / "elsewhere.txt").wstring().c_str());
  Choose(form, L"表示", L"グラフ");
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_TRUE(form.Chart);
  EXPECT_TRUE(IsWindowVisible(form.Chart->Handle()));
  EXPECT_EQ(GetWindow(form.Chart->Handle(), GW_OWNER), form.Handle());
  EXPECT_EQ(Text(form.Chart->Handle()), L"グラフ - " + Wide(kSampleTitle));
  EXPECT_EQ(Text(form.Chart->TopCount), L"4");
  EXPECT_EQ(form.Chart->View().Layout().series.size(), 4u);
  // With the Alt keys the Qt window has too.
  for (auto [button, caption] : {std::pair{form.Chart->SaveButton, L"画像を保存(&S)…"},
                                 std::pair{form.Chart->CopyButton, L"コピー(&C)"},
                                 std::pair{form.Chart->CopyRankingButton, L"順位をコピー(&R)"}}) {
    EXPECT_EQ(Text(button), caption);
  }

  // Saved beside the run's table by default; the dialog's type picks the format, and a name
  // typed without an ending gets the type's.
  dialogs.saves = {SaveChoice{U16(dir.path() / "chart"), 0},
                   SaveChoice{U16(dir.path() / "chart.svg"), 1}};
  Click(form.Chart->SaveButton);
  EXPECT_EQ(dialogs.saveStarts.at(0), U16(Output().replace_extension(".png")));
  EXPECT_EQ(dialogs.saveFilters,
            (std::vector<std::u16string>{u"PNG 画像 (*.png)", u"SVG 画像 (*.svg)"}));
  EXPECT_EQ(dialogs.savePreselected, 0u);
  EXPECT_EQ(ReadBytes(dir.path() / "chart.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const SIZE png = PngSize(dir.path() / "chart.png");
  EXPECT_EQ(png.cx, 1200);
  EXPECT_EQ(png.cy, 800);
  Click(form.Chart->SaveButton);
  EXPECT_EQ(dialogs.saveStarts.at(1), U16(dir.path() / "chart.png"));  // where the last went
  EXPECT_EQ(ReadBytes(dir.path() / "chart.svg"),
            ReadBytes(std::filesystem::path(KELVORA_GOLDEN_DIR) / "sample_chart.svg"));
  EXPECT_TRUE(dialogs.messages.empty());
}

// The run's table is read back for the chart: that must leave it free for the next run.
TEST_F(Win32Chart, RunAfterARunReplacesTheTable) {
  Form1 form(dialogs, files, exit);
  LoadSample(form);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Click(form.CommandExecute);
    EXPECT_EQ(dialogs.messages, std::vector<std::u16string>{});
    EXPECT_EQ(form.Picture1().Lines().size(), 4u);  // with the check's line
    EXPECT_EQ(dialogs.questions.size(), static_cast<std::size_t>(run));
  }
}

TEST_F(Win32Chart, SavingIsCancelledOrFailsWithAMessage) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::SampleTable(), u"C:\\start\\goutput.png");
  const std::u16string nowhere = U16(dir.path() / "no-such-folder" / "chart.png");
  dialogs.saves = {std::nullopt, SaveChoice{nowhere, 0}};
  Click(chart.SaveButton);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.saveStarts.at(0), u"C:\\start\\goutput.png");
  Click(chart.SaveButton);
  // The system's reason, in the system's own language, is the last item.
  const std::u16string said = u"グラフを書き込めません\nファイル: " + nowhere + u"\n理由: ";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].substr(0, said.size()), said);
  EXPECT_GT(dialogs.messages[0].size(), said.size());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-such-folder"));
}

// The exception barrier: a failure inside a handler is a message, and the window goes on.
TEST_F(Win32Chart, ThrowingHandlerShowsAMessage) {
  struct ThrowingFiles : ChartFiles {
    FileResult Replace(std::u16string_view, std::string_view) override { throw std::bad_alloc(); }
  } throwing;
  ChartWindow chart(nullptr, dialogs, throwing);
  chart.SetTable(testing::SampleTable(), u"");
  dialogs.saves = {SaveChoice{U16(dir.path() / "chart.svg"), 1}};
  Click(chart.SaveButton);
  EXPECT_EQ(dialogs.messages, std::vector<std::u16string>{u"メモリが足りないため実行できません"});
  SetWindowTextW(chart.TopCount, L"2");  // still working
  EXPECT_EQ(chart.View().Layout().series.size(), 2u);
}

TEST_F(Win32Chart, RealSaveDialogOffersBothTypesAndCancelSavesNothing) {
  SystemDialogs real;
  ChartWindow chart(nullptr, real, chartFiles);
  chart.SetTable(testing::SampleTable(), U16(dir.path() / "goutput.png"));
  chart.Show();
  SeenBox seen;
  {
    BoxAnswer answer(seen, IDCANCEL);
    Click(chart.SaveButton);
  }
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.filter, L"PNG 画像 (*.png)");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "goutput.png"));
}

TEST_F(Win32Chart, ChartWithoutARunReadsTheOutputBox) {
  Form1 form(dialogs, files, exit);
  LoadSample(form);
  Choose(form, L"表示", L"グラフ");
  EXPECT_EQ(dialogs.messages,
            std::vector<std::u16string>{u"表ファイルを開けません\nファイル: " + U16(Output())});
  EXPECT_FALSE(form.Chart);

  std::filesystem::copy_file(sample_ / "expected" / "goutput.txt", Output());
  Choose(form, L"表示", L"グラフ");
  ASSERT_TRUE(form.Chart);
  EXPECT_TRUE(IsWindowVisible(form.Chart->Handle()));
  EXPECT_EQ(Text(form.Chart->Handle()), L"グラフ - goutput.txt");

  // Closed, it is hidden, and グラフ shows the same window again.
  const HWND shown = form.Chart->Handle();
  SendMessageW(shown, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(shown));
  Choose(form, L"表示", L"グラフ");
  EXPECT_EQ(form.Chart->Handle(), shown);
  EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(Win32Chart, OpenTableChartsAnyTableAndNamesWhatIsWrong) {
  Form1 form(dialogs, files, exit);
  const std::filesystem::path bad = dir.path() / "bad.txt";
  std::ofstream(bad, std::ios::binary) << "Charactor\tA\r\n0:00\t1\r\n";
  const std::filesystem::path good = dir.path() / "good.txt";
  std::filesystem::copy_file(sample_ / "expected" / "goutput.txt", good);
  dialogs.picks = {std::nullopt, U16(bad), U16(good)};
  Choose(form, L"ファイル", L"表を開く…");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(form.Chart);
  EXPECT_EQ(dialogs.starts.at(0), Utf16(Text(form.TextOutput)));
  EXPECT_EQ(dialogs.pickedFilters.at(0), u"テキスト ファイル (*.txt)");
  Choose(form, L"ファイル", L"表を開く…");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind(u"表ファイルの行が足りません", 0), 0u)
      << dialogs.messages[0].size();
  EXPECT_NE(dialogs.messages[0].find(U16(bad)), std::u16string::npos);
  EXPECT_FALSE(form.Chart);
  Choose(form, L"ファイル", L"表を開く…");
  ASSERT_TRUE(form.Chart);
  EXPECT_EQ(Text(form.Chart->Handle()), L"グラフ - good.txt");
}

TEST_F(Win32Chart, CopiesTheRankingAndThePictureToTheClipboard) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::SampleTable(), u"");
  Click(chart.CopyRankingButton);
  EXPECT_EQ(ClipboardText(),
            L"1位 29票 夏目ひなた\r\n2位 28票 冬木ゆき\r\n3位 27票 秋月かえで\r\n4位 15票 "
            L"春野さくら\r\n");
  Click(chart.CopyButton);
  const SIZE picture = ClipboardPictureSize();
  EXPECT_EQ(picture.cx, 1200);
  EXPECT_EQ(picture.cy, 800);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));  // the picture replaced the text
}

TEST_F(Win32Chart, TopCountChoosesTheCharactersWithinTheTable) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::Twelve(), u"");
  EXPECT_EQ(Text(chart.TopCount), L"10");
  int low = 0, high = 0;
  SendMessageW(chart.TopArrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 12);
  struct Case {
    const wchar_t* typed;
    std::vector<std::size_t> shown;
  };
  const Case cases[] = {
      {L"3", {1, 2, 3}}, {L"1", {1}},
      {L"", {1}},  // an empty box shows the leader, not nothing
      {L"0", {1}},       {L"99", {1, 2, 3, 10, 9, 8, 7, 6, 5, 4, 0, 11}},  // all of them, no more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16(c.typed).size());
    SetWindowTextW(chart.TopCount, c.typed);
    std::vector<std::size_t> shown;
    for (const ChartSeries& series : chart.View().Layout().series)
      shown.push_back(series.character);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(chart.SavedOptions().width, 1200);
    EXPECT_EQ(chart.SavedOptions().height, 800);
  }
  // Leaving the box, it shows the count in use.
  chart.Show();
  SetFocus(chart.TopCount);
  SetFocus(chart.SaveButton);
  EXPECT_EQ(Text(chart.TopCount), L"12");
}

// The text of each row of the list of characters, and the characters ticked.
std::vector<std::wstring> Rows(const ChartWindow& chart) {
  std::vector<std::wstring> rows;
  for (int r = 0; r < ListView_GetItemCount(chart.Characters); ++r) {
    wchar_t text[128] = {};
    ListView_GetItemText(chart.Characters, r, 0, text, 128);
    rows.emplace_back(text);
  }
  return rows;
}

std::vector<std::size_t> ShownCharacters(ChartWindow& chart) {
  std::vector<std::size_t> shown;
  for (const ChartSeries& series : chart.View().Layout().series) shown.push_back(series.character);
  return shown;
}

TEST_F(Win32Chart, TicksChooseTheCharactersAndTheCountFollowsATop) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::Twelve(), u"");
  const std::vector<std::wstring> rows = Rows(chart);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], L"1位 B (50票)");
  EXPECT_EQ(rows[2], L"2位 D (30票)");
  EXPECT_EQ(ShownCharacters(chart).size(), 10u);

  SetWindowTextW(chart.TopCount, L"3");
  EXPECT_EQ(ShownCharacters(chart), (std::vector<std::size_t>{1, 2, 3}));
  // Unticking the leader shows the others; the count stays, as the ticks are no longer a top.
  ListView_SetCheckState(chart.Characters, 0, FALSE);
  EXPECT_EQ(ShownCharacters(chart), (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(Text(chart.TopCount), L"3");
  ListView_SetCheckState(chart.Characters, 11, TRUE);
  EXPECT_EQ(ShownCharacters(chart), (std::vector<std::size_t>{2, 3, 11}));
  EXPECT_EQ(*chart.SavedOptions().characters, (std::vector<std::size_t>{2, 3, 11}));
  // Ticks that are exactly the top ones set the count.
  ListView_SetCheckState(chart.Characters, 11, FALSE);
  ListView_SetCheckState(chart.Characters, 0, TRUE);
  ListView_SetCheckState(chart.Characters, 3, TRUE);
  EXPECT_EQ(Text(chart.TopCount), L"4");
  EXPECT_EQ(ShownCharacters(chart), (std::vector<std::size_t>{1, 2, 3, 10}));
}

TEST_F(Win32Chart, CtrlSSavesAndCtrlCCopiesButNotInTheCountBox) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::SampleTable(), u"");
  chart.Show();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;  // held down
  SetKeyboardState(keys);
  auto press = [&](HWND focus, WPARAM key) {
    SetFocus(focus);
    MSG message = {focus, WM_KEYDOWN, key, 1, 0, {}};
    return chart.PreTranslate(message);
  };
  CopyText(chart.Handle(), L"before");
  dialogs.saves = {std::nullopt};
  EXPECT_TRUE(press(chart.CopyRankingButton, 'S'));
  EXPECT_EQ(dialogs.saveStarts.size(), 1u);
  press(chart.TopCount, 'C');  // left to the box, which copies its own selection
  EXPECT_EQ(ClipboardText(), L"before");
  EXPECT_TRUE(press(chart.SaveButton, 'C'));
  EXPECT_EQ(ClipboardPictureSize().cx, 1200);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

TEST_F(Win32Chart, ChartFollowsTheWindowsSize) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  chart.SetTable(testing::SampleTable(), u"");
  chart.Show();
  EXPECT_TRUE(GetWindowLongW(chart.Handle(), GWL_STYLE) & WS_THICKFRAME);
  RECT view;
  // The font is chosen once, not again on every step of a resize.
  const LRESULT font = SendMessageW(chart.SaveButton, WM_GETFONT, 0, 0);
  ASSERT_NE(font, 0);
  for (SIZE size : {SIZE{1300, 900}, SIZE{800, 560}}) {
    SetWindowPos(chart.Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SendMessageW(chart.SaveButton, WM_GETFONT, 0, 0), font);
    GetClientRect(chart.View().Handle(), &view);
    RECT client;
    GetClientRect(chart.Handle(), &client);
    // The chart takes what the list of characters beside it leaves.
    const RECT list = ClientPlace(chart.Characters);
    const RECT placed = ClientPlace(chart.View().Handle());
    EXPECT_LE(placed.right, list.left);
    EXPECT_GT(view.right + (list.right - list.left), client.right * 9 / 10);
    EXPECT_GT(view.bottom, client.bottom * 8 / 10);
    EXPECT_EQ(list.bottom - list.top, view.bottom);
    // Laid out at 96 DPI and scaled to the window's DPI when drawn.
    const Chart laidOut = chart.View().Layout();
    const int dpi = ScreenDpi();
    EXPECT_EQ(laidOut.display.width, MulDiv(view.right, 96, dpi));
    EXPECT_EQ(laidOut.display.height, MulDiv(view.bottom, 96, dpi));
  }
  // Not smaller than the chart stays readable at.
  SetWindowPos(chart.Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(chart.View().Handle(), &view);
  EXPECT_GE(view.right, 470);
  EXPECT_GE(view.bottom, 250);
}

TEST_F(Win32Chart, ViewDrawsTheLinesThroughTheirPointsAtTheWindowsDpi) {
  ChartWindow chart(nullptr, dialogs, chartFiles);
  const ChartTable table = testing::SampleTable();
  chart.SetTable(table, u"");
  chart.Show();
  RedrawWindow(chart.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Capture shot(chart.View().Handle());
  const Chart laidOut = chart.View().Layout();
  const double scale = ScreenDpi() / 96.0;
  const ChartSeries& leader = laidOut.series.front();
  const COLORREF colour = RGB(leader.style.color.r, leader.style.color.g, leader.style.color.b);
  for (int hour : {0, 11, 23}) {
    SCOPED_TRACE(hour);
    const Point at = laidOut.At(hour, table.counts[leader.character][hour]);
    const int x = static_cast<int>(at.x * scale), y = static_cast<int>(at.y * scale);
    // The marker's middle, drawn where the 96-DPI layout puts it, times the DPI's scale.
    EXPECT_GT(shot.Count(x - 1, y - 1, x + 2, y + 2, colour), 4);
  }
}

}  // namespace
}  // namespace kelvora::win32
