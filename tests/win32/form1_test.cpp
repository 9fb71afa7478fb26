// The Win32 window in this process: the real window and controls, driven as a user would
// (SetWindowTextW, BM_CLICK, Enter) with the boxes answered by a fake or, for the real dialogs,
// from a timer that fires inside their modal loop.

#include "win32/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "form/form_logic.h"
#include "win32/form_fixture.h"
#include "win32/ui_font.h"
#include "win32/wide.h"

namespace kelvora::win32 {
namespace {

// The run's three lines, and the check's line for the sample's votes that need a look.
const std::vector<std::wstring> kDone = {L"logs", L"第3回 学園キャラクター人気投票 (2004/01/01)",
                                         L"終了しました", L"確認が必要な票: 19 票 (表示 → 検票)"};

TEST_F(Win32Form, DefaultsArePathsInTheCurrentDirectoryWithARootDoubled) {
  struct Case {
    std::wstring directory, input, output;
  };
  const std::wstring temp = dir.path().wstring();
  for (const Case& c : {Case{temp, temp + L"\\graphbase.txt", temp + L"\\goutput.txt"},
                        Case{L"C:\\", L"C:\\\\graphbase.txt", L"C:\\\\goutput.txt"}}) {
    // The form is built after the change of directory, because its default paths come from
    // wherever the process stands at that moment.
    InDirectory in(c.directory);
    Form1 form(dialogs, files, exit);
    EXPECT_EQ(Text(form.TextInput), c.input);
    EXPECT_EQ(Text(form.TextOutput), c.output);
    EXPECT_TRUE(form.Picture1().Lines().empty());
  }
}

TEST_F(Win32Form, WindowIsAFixedKelvoraOfTheClientSizeInTwips) {
  Form1 form(dialogs, files, exit);
  EXPECT_EQ(ClassOf(form.Handle()), L"Kelvora");
  EXPECT_EQ(Text(form.Handle()), L"Kelvora");
  const LONG style = GetWindowLongW(form.Handle(), GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  // The test runs at the DPI its wine prefix is set to (96, and 144 in a second run).
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(form.Dpi(), GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);
  RECT client;
  GetClientRect(form.Handle(), &client);
  // A twip is 1/1440 inch, and MulDiv rounds to the nearest pixel: 4665 twips are 4665 × 96 / 1440
  // = 311 pixels at 96 DPI, and 466.5, rounded to 467, at 144.
  EXPECT_EQ(client.right, MulDiv(4665, form.Dpi(), 1440));
  EXPECT_EQ(client.bottom, MulDiv(4575, form.Dpi(), 1440));
  if (form.Dpi() == 96) {
    EXPECT_EQ(client.right, 311);
    EXPECT_EQ(client.bottom, 305);
  }
  LOGFONTW font = {};
  GetObjectW(form.Font(), sizeof font, &font);
  // A negative lfHeight asks for the character height without internal leading, so 9 points of
  // 1/72 inch give -12 at 96 DPI and -18 at 144.
  EXPECT_EQ(font.lfHeight, -MulDiv(9, form.Dpi(), 72));  // 9 pt
}

TEST_F(Win32Form, ControlsHaveTheirKindsCaptionsAndPlaces) {
  Form1 form(dialogs, files, exit);
  // Place and size are rounded separately, so a right edge is Px(left) + Px(width), which can be a
  // pixel away from Px(left + width).
  auto Px = [&](int twips) { return MulDiv(twips, form.Dpi(), 1440); };
  struct Case {
    const char* name;
    HWND control;
    std::wstring kind, caption;
    RECT twips;  // left, top, width, height
  };
  const Case cases[] = {
      {"Label1", form.Label1, L"Static", L"Input file", {120, 120, 1695, 255}},
      {"Command1", form.Command1, L"Button", L"選択", {3720, 360, 855, 255}},
      {"Label2", form.Label2, L"Static", L"Output file", {120, 840, 1815, 255}},
      {"Command2", form.Command2, L"Button", L"選択", {3720, 1080, 855, 255}},
      {"CommandExecute", form.CommandExecute, L"Button", L"実行", {480, 1560, 1575, 375}},
      {"Command3", form.Command3, L"Button", L"終了", {2520, 1560, 1575, 375}},
      {"TextInput", form.TextInput, L"Edit", L"", {120, 360, 3495, 270}},
      {"TextOutput", form.TextOutput, L"Edit", L"", {120, 1080, 3495, 270}},
      {"Picture1", form.Picture1().Handle(), L"KelvoraStatusBox", L"", {120, 2280, 4455, 2175}},
      {"Line1", form.Line1, L"Static", L"", {120, 2160, 4440, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.control, nullptr);
    EXPECT_EQ(_wcsicmp(ClassOf(c.control).c_str(), c.kind.c_str()), 0) << ClassOf(c.control).size();
    if (c.kind != L"Edit") {
      EXPECT_EQ(Text(c.control), c.caption);
    }
    const RECT r = ClientPlace(c.control);
    // The general size check would ask for a height of Px(0) = 0, but the line's control is two
    // pixels high, so its four edges are checked here and the rest is skipped, the font included.
    if (c.control == form.Line1) {
      // From (120, 2160) to (4560, 2160) twips: 8 to 304 at 96 DPI, two pixels around y = 144.
      EXPECT_EQ(r.left, Px(120));
      EXPECT_EQ(r.right, Px(120) + Px(4440));
      EXPECT_EQ(r.top, Px(2160) - 1);
      EXPECT_EQ(r.bottom, Px(2160) + 1);
      continue;
    }
    EXPECT_EQ(r.left, Px(c.twips.left));
    EXPECT_EQ(r.top, Px(c.twips.top));
    EXPECT_EQ(r.right - r.left, Px(c.twips.right));
    EXPECT_EQ(r.bottom - r.top, Px(c.twips.bottom));
    if (form.Dpi() == 96) {
      EXPECT_EQ(r.left * 15, c.twips.left);  // every place is a whole pixel at 96 DPI
      EXPECT_EQ(r.top * 15, c.twips.top);
    }
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(c.control, WM_GETFONT, 0, 0)), form.Font());
  }
}

TEST_F(Win32Form, TabGoesThroughTheBoxesAndButtonsInOrder) {
  Form1 form(dialogs, files, exit);
  const HWND order[] = {form.TextInput,      form.Command1, form.TextOutput, form.Command2,
                        form.CommandExecute, form.Command3, form.TextInput};
  // The first box is repeated at the end of the list, so the last of the six steps goes from
  // Command3 back to TextInput and the ring of tab stops is checked as closed.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(GetNextDlgTabItem(form.Handle(), order[i], FALSE), order[i + 1]) << i;
  }
}

TEST_F(Win32Form, CaptionsHaveGlyphsInTheChosenJapaneseFont) {
  Form1 form(dialogs, files, exit);
  EXPECT_NE(form.Font(), GetStockObject(DEFAULT_GUI_FONT)) << "no Japanese face was found";
  HDC dc = CreateCompatibleDC(nullptr);
  for (const wchar_t* caption :
       {L"Input file", L"Output file", L"選択", L"実行", L"終了", L"終了しました", L"C:\\x.txt"}) {
    EXPECT_TRUE(HasGlyphs(dc, form.Font(), caption)) << Utf16(caption).size();
  }
  // A face that lacks some of them, as the mapper's fallback does, shows as missing.
  EXPECT_FALSE(HasGlyphs(dc, form.Font(), L"\U0001F600"));
  DeleteDC(dc);
  std::wcout << L"font: " << form.FontFace() << L" at " << form.Dpi() << L" DPI\n";
}

TEST_F(Win32Form, RunOnTheSamplePrintsItsLinesAndWritesTheTable) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  LoadSample(form);
  Click(form.CommandExecute);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.Picture1().Lines(), kDone);
  // The files are compared byte for byte, so encoding and line ends count too, not just the
  // figures in the table.
  EXPECT_EQ(ReadBytes(Output()), ReadBytes(sample_ / "expected" / "goutput.txt"));
}

TEST_F(Win32Form, EnterRunsFromTheBoxesAndPressesAFocusedButton) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOW);
  LoadSample(form);
  struct Case {
    const char* name;
    HWND focus;
    std::size_t lines;
    int exits;
  };
  // Enter in a text box starts the run, which prints four lines; with the focus on Command3 it
  // presses that button instead, so nothing is printed and the exit callback is counted once.
  for (const Case& c :
       {Case{"input box", form.TextInput, 4, 0}, Case{"output box", form.TextOutput, 4, 0},
        Case{"終了", form.Command3, 0, 1}}) {
    SCOPED_TRACE(c.name);
    // The cases share one form, so each starts from an empty box, a zero count and no table. Lines
    // left from the output box's run would otherwise fail the 終了 case, which expects none.
    form.Picture1().Clear();
    exits = 0;
    std::filesystem::remove(Output());
    SetFocus(c.focus);
    MSG enter = {c.focus, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    EXPECT_TRUE(form.PreTranslate(enter));
    EXPECT_EQ(form.Picture1().Lines().size(), c.lines);
    EXPECT_EQ(exits, c.exits);
  }
}

TEST_F(Win32Form, MissingInputShowsTheMessageAndClearsTheBox) {
  Form1 form(dialogs, files, exit);
  LoadSample(form);
  // This first run fills the status box, so that an empty box at the end proves it was cleared
  // rather than never written. It also writes a table, which has to go before the second run for
  // the last check to mean anything.
  Click(form.CommandExecute);
  ASSERT_EQ(form.Picture1().Lines().size(), kDone.size());
  SetWindowTextW(form.TextInput, (dir.path() / "none.txt").wstring().c_str());
  std::filesystem::remove(Output());
  Click(form.CommandExecute);
  const std::wstring missing = (dir.path() / "none.txt").wstring();
  EXPECT_EQ(dialogs.messages,
            std::vector<std::u16string>{u"Input file が存在しません\nファイル: " +
                                        std::u16string(missing.begin(), missing.end())});
  // The fake notes the cursor while each box is up. One entry, the arrow, also proves that a
  // single box was shown in both runs together.
  EXPECT_EQ(dialogs.cursors, std::vector<HCURSOR>{kArrow});  // not the wait cursor
  EXPECT_EQ(GetCursor(), kArrow);
  EXPECT_TRUE(form.Picture1().Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

TEST_F(Win32Form, ExistingTableIsReplacedOnlyOnOk) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Form1 form(dialogs, files, exit);
    LoadSample(form);
    // LoadSample deletes the table, so the old one is written after it. The unnamed stream is
    // destroyed at the end of this statement, which flushes and closes the file before the click.
    std::ofstream(Output(), std::ios::binary) << "OLD";
    dialogs.answerOk = ok;
    dialogs.questions.clear();
    Click(form.CommandExecute);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::u16string>{u"Output file は存在しますが、そのまま実行しますか？"});
    EXPECT_EQ(ReadBytes(Output()) == "OLD", !ok);
    EXPECT_EQ(form.Picture1().Lines().size(), ok ? kDone.size() : 0u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.cursors.back(), kArrow);
  }
}

TEST_F(Win32Form, PicksStartFromTheLastFileForEitherBox) {
  Form1 form(dialogs, files, exit);
  const std::wstring input = Text(form.TextInput);
  dialogs.picks = {std::nullopt, u"C:\\data\\poll.txt", u"C:\\data\\table.txt"};
  Click(form.Command1);
  EXPECT_EQ(Text(form.TextInput), input);
  Click(form.Command1);
  EXPECT_EQ(Text(form.TextInput), L"C:\\data\\poll.txt");
  Click(form.Command2);
  EXPECT_EQ(Text(form.TextOutput), L"C:\\data\\table.txt");
  // A cancel leaves the starting file as it was, so the first two dialogs start empty. The third,
  // for the other box, starts from poll.txt, which shows that both buttons share one last file.
  EXPECT_EQ(dialogs.starts, (std::vector<std::u16string>{u"", u"", u"C:\\data\\poll.txt"}));
}

TEST_F(Win32Form, CancelInTheRealFileDialogKeepsTheBox) {
  SystemDialogs real;
  Form1 form(real, files, exit);
  form.Show(SW_SHOW);
  for (HWND button : {form.Command1, form.Command2}) {
    const std::wstring before = Text(form.TextInput) + Text(form.TextOutput);
    SeenBox seen;
    {
      // Click does not return until the modal dialog closes, so the timer has to be set first; it
      // fires inside the dialog's own loop. The inner scope ends the timer before its findings are
      // checked.
      BoxAnswer answer(seen, IDCANCEL);
      Click(button);
    }
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.filter, L"テキスト ファイル (*.txt)");
    EXPECT_FALSE(seen.readOnlyBoxVisible);
    EXPECT_EQ(Text(form.TextInput) + Text(form.TextOutput), before);
  }
  EXPECT_EQ(exits, 0);
}

TEST_F(Win32Form, RealMessageBoxesAreTitledWithoutIconAndClosingIsCancel) {
  SystemDialogs real;
  struct Case {
    const char* name;
    bool question;
    int answer;  // a button, or 0 to close the box
    bool ok;
  };
  for (const Case& c :
       {Case{"message", false, IDOK, true}, Case{"question OK", true, IDOK, true},
        Case{"question Cancel", true, IDCANCEL, false}, Case{"question closed", true, 0, false}}) {
    SCOPED_TRACE(c.name);
    SeenBox seen;
    // Message returns nothing, so its case passes on this initial true; the question cases
    // overwrite it.
    bool ok = true;
    {
      BoxAnswer answer(seen, c.answer);
      if (c.question) {
        ok = real.Question(nullptr, u"Output file は存在しますが、そのまま実行しますか？");
      } else {
        real.Message(nullptr, u"Input file が存在しません");
      }
    }
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"Kelvora");
    EXPECT_EQ(seen.text, c.question ? L"Output file は存在しますが、そのまま実行しますか？"
                                    : L"Input file が存在しません");
    EXPECT_TRUE(seen.ok);
    EXPECT_EQ(seen.cancel, c.question);
    EXPECT_FALSE(seen.icon);
    EXPECT_EQ(ok, c.ok);
  }
}

// A title longer than the box wraps: its end shows on the next row, not cut at the edge.
TEST_F(Win32Form, StatusBoxWrapsALongLine) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  // At 96 DPI the box is 4455 twips, or 297 pixels, wide. With ■ about as wide as the 12-pixel
  // font height, 80 of them need some 960 pixels, which is about four rows.
  form.Picture1().Print(std::wstring(80, L'■'));
  RedrawWindow(form.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Capture shot(form.Handle());
  const RECT box = ClientPlace(form.Picture1().Handle());
  HDC dc = GetDC(form.Picture1().Handle());
  HGDIOBJ old = SelectObject(dc, form.Font());
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(form.Picture1().Handle(), dc);
  const int row = metrics.tmHeight + metrics.tmExternalLeading;
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const int second = box.top + 2 + row;
  EXPECT_GT(shot.Count(box.left + 4, second + 2, box.right - 4, second + row - 2, text), 20);
  // Row index 6 is the seventh row: the text must have ended within six, so from there down no
  // text pixel is allowed.
  EXPECT_EQ(shot.Count(box.left + 4, box.top + 2 + 6 * row, box.right - 4, box.bottom - 4, text),
            0);
  // Wrapping is a matter of drawing; the stored list still has the one line that was printed.
  EXPECT_EQ(form.Picture1().Lines().size(), 1u);
}

TEST_F(Win32Form, StatusBoxKeepsItsLinesOnRepaintAndClipsAtItsBottom) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  for (int i = 0; i < 100; ++i) form.Picture1().Print(L"■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■");
  RedrawWindow(form.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(form.Picture1().Lines().size(), 100u);

  const Capture shot(form.Handle());
  const RECT box = ClientPlace(form.Picture1().Handle());
  // Text inside the box after the repaint, near its top and near its bottom...
  EXPECT_GT(shot.Count(box.left + 4, box.top + 4, box.right - 4, box.top + 14,
                       GetSysColor(COLOR_WINDOWTEXT)),
            20);
  EXPECT_GT(shot.Count(box.left + 4, box.bottom - 14, box.right - 4, box.bottom - 4,
                       GetSysColor(COLOR_WINDOWTEXT)),
            20);
  // ...and none of it below the box, where the window's face shows.
  RECT client;
  GetClientRect(form.Handle(), &client);
  // Every pixel of the strip must have the face colour. At 96 DPI the box ends at 152 + 145 = 297
  // of 305 client rows, so the strip is 8 × 297 = 2376 pixels.
  const int below = (client.bottom - box.bottom) * (box.right - box.left);
  ASSERT_GT(below, 0);
  EXPECT_EQ(shot.Count(box.left, box.bottom, box.right, client.bottom, GetSysColor(COLOR_BTNFACE)),
            below);

  form.Picture1().Clear();
  EXPECT_TRUE(form.Picture1().Lines().empty());
  // No redraw is asked for here, and Capture only copies what is on screen, so Clear itself must
  // have had the box repainted by now.
  const Capture cleared(form.Handle());
  EXPECT_EQ(cleared.Count(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4,
                          GetSysColor(COLOR_WINDOWTEXT)),
            0);
}

TEST_F(Win32Form, BoxesAreDrawnOverTheLabelsThatReachIntoThem) {
  Form1 form(dialogs, files, exit);
  form.Show(SW_SHOWNOACTIVATE);
  RedrawWindow(form.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // A label repaints alone when its text changes, as any control may.
  for (HWND label : {form.Label1, form.Label2}) {
    // Label1 runs from 120 to 375 twips and TextInput starts at 360, so they overlap by 15 twips,
    // one pixel at 96 DPI; Label2 and TextOutput do the same (1095 against 1080). Painted alone
    // and last, a label that was not clipped would cover the box's top edge.
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  const Capture shot(form.Handle());
  for (HWND box : {form.TextInput, form.TextOutput}) {
    const RECT r = ClientPlace(box);
    // The box's top edge, not the label's face, along the whole box.
    EXPECT_EQ(shot.Count(r.left, r.top, r.right, r.top + 1, GetSysColor(COLOR_BTNFACE)), 0);
  }
}

TEST_F(Win32Form, ExitButtonEndsTheProcess) {
  Form1 form(dialogs, files, exit);
  // The fixture's exit callback only counts, so the test process lives on.
  Click(form.Command3);
  EXPECT_EQ(exits, 1);
}

TEST_F(Win32Form, NewDpiLaysTheWindowOutAgain) {
  Form1 form(dialogs, files, exit);
  struct Case {
    int dpi;
    SIZE client;  // 4665 x 4575 twips, rounded
    RECT run;     // 実行: 480, 1560, 1575 x 375 twips, rounded
    int fontHeight;
  };
  // At 120 DPI 4665 twips give 388.75, so 389 pixels, and the button's right edge is 40 + 131 =
  // 171, as 1575 twips give 131.25. With 120 first, the first message is a real change whether the
  // window opened at 96 or 144.
  for (const Case& c : {Case{120, {389, 381}, {40, 130, 171, 161}, -15},
                        Case{144, {467, 458}, {48, 156, 206, 194}, -18},
                        Case{96, {311, 305}, {32, 104, 137, 129}, -12}}) {
    SCOPED_TRACE(c.dpi);
    RECT suggested;
    GetWindowRect(form.Handle(), &suggested);
    // The suggested rectangle is the window's current one, so the expected client sizes cannot
    // come from it; the form has to work them out from the new DPI.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Dpi(), c.dpi);
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, c.client.cx);
    EXPECT_EQ(client.bottom, c.client.cy);
    const RECT run = ClientPlace(form.CommandExecute);
    EXPECT_EQ(run.left, c.run.left);
    EXPECT_EQ(run.top, c.run.top);
    EXPECT_EQ(run.right, c.run.right);
    EXPECT_EQ(run.bottom, c.run.bottom);
    LOGFONTW font = {};
    GetObjectW(form.Font(), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, c.fontHeight);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(form.TextInput, WM_GETFONT, 0, 0)), form.Font());
  }
}

}  // namespace
}  // namespace kelvora::win32
