/*
 * Runs the main window: two path boxes, four buttons, a line, a status picture and a menu bar.
 * Procedure() finds the Form1 of a handle, and OnMessage() turns clicks and menu choices alike
 * into a Command() call, which forwards them to logic_. logic_ answers through the overrides,
 * which read and set the boxes, print lines, ask through dialogs_ and open the chart, check and
 * extraction windows. For Tab and Enter to work, the message loop has to offer each message to
 * PreTranslate() before dispatching it.
 */
#include "win32/form1.h"

#include "form/captions.h"
#include "win32/chart_window.h"
#include "win32/check_window.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/extract_dialog.h"
#include "win32/twips.h"
#include "win32/ui_font.h"
#include "win32/wide.h"
#include "win32/window_class.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"Kelvora";
constexpr wchar_t kCaption[] = L"Kelvora";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
// A twip is 1/1440 inch, so 15 make a pixel at 96 DPI and the client area is 311 × 305 pixels
// there.
constexpr int kClientWidth = 4665;  // twips
constexpr int kClientHeight = 4575;

// Buttons and menu items end up in the same switch in Command(), so their ids must not overlap:
// the controls run from 101 to 110, the commands from 201 to 205.
enum ControlId : int {
  kLabel1 = 101,
  kTextInput,
  kCommand1,
  kLabel2,
  kTextOutput,
  kCommand2,
  kCommandExecute,
  kCommand3,
  kLine1,
  kPicture1,
  // The menu bar's commands.
  kMenuOpenTable = 201,
  kMenuExtract,
  kMenuChart,
  kMenuCheck,
  kMenuVersion,
};

// ファイル → 表を開く… and 票の抽出…, 表示 → グラフ and 検票 (greyed until a run has finished),
// ヘルプ → バージョン情報.
HMENU CreateMenuBar() {
  struct Item {
    std::u16string_view menu;
    std::u16string_view command;
    ControlId id;
    UINT state;
  };
  // Items of one menu must stand next to each other: the loop below starts a new popup whenever
  // the menu's caption changes.
  const Item kItems[] = {
      {captions::kFileMenu, captions::kOpenTable, kMenuOpenTable, MF_ENABLED},
      {captions::kFileMenu, captions::kExtract, kMenuExtract, MF_ENABLED},
      {captions::kViewMenu, captions::kChart, kMenuChart, MF_ENABLED},
      {captions::kViewMenu, captions::kCheck, kMenuCheck, MF_GRAYED},
      {captions::kHelpMenu, captions::kAbout, kMenuVersion, MF_ENABLED},
  };
  HMENU bar = CreateMenu();
  HMENU popup = nullptr;
  for (std::size_t i = 0; i < std::size(kItems); ++i) {
    const Item& item = kItems[i];
    if (popup == nullptr) popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING | item.state, static_cast<UINT_PTR>(item.id),
                Wide(item.command).c_str());
    // Looks ahead to the next item. After the second item the caption changes from the file menu
    // to the view menu, so the popup with two commands is attached; the last item has no successor
    // and closes its popup too.
    if (i + 1 == std::size(kItems) || kItems[i + 1].menu != item.menu) {
      AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(item.menu).c_str());
      popup = nullptr;
    }
  }
  return bar;
}

// Where each control sits, in twips of the client area. Line1 runs from (120, 2160) to
// (4560, 2160); its two pixels are centred on that row.
struct Place {
  ControlId id;
  int left, top, width, height;
};
constexpr Place kPlaces[] = {
    {kLabel1, 120, 120, 1695, 255},
    {kTextInput, 120, 360, 3495, 270},
    {kCommand1, 3720, 360, 855, 255},
    {kLabel2, 120, 840, 1815, 255},
    {kTextOutput, 120, 1080, 3495, 270},
    {kCommand2, 3720, 1080, 855, 255},
    {kCommandExecute, 480, 1560, 1575, 375},
    {kCommand3, 2520, 1560, 1575, 375},
    {kLine1, 120, 2160, 4440, 0},
    {kPicture1, 120, 2280, 4455, 2175},
};

// Everything the window draws in its own font, for the font's glyph check.
constexpr wchar_t kShownTexts[] = L"Input fileOutput file選択実行終了しました";

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
           ControlId id) {
  return CreateChild(parent, type, text, style, exStyle, id);
}

}  // namespace

// An empty `exitProcess` is replaced by a call that ends the process; the :: is needed there
// because the member ExitProcess() hides the Windows function.
Form1::Form1(Dialogs& dialogs, TextFiles& files, std::function<void()> exitProcess)
    : dialogs_(dialogs),
      exitProcess_(exitProcess ? std::move(exitProcess) : [] { ::ExitProcess(0); }),
      files_(files),
      logic_(*this, files) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kClass, Procedure);
  // Built before the window, which takes it at creation and destroys it with itself; MenuBar stays
  // as a handle for SetCheckEnabled().
  MenuBar = CreateMenuBar();
  CreateWindowExW(kExStyle, kClass, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, MenuBar, instance, this);
  CreateControls();
  Layout(WindowDpi(window_));
  // Comes last, since logic_ may reach the controls through the overrides as soon as it runs.
  logic_.Load();
}

Form1::~Form1() {
  Chart.reset();  // before the window that owns them
  Check.reset();
  if (window_ != nullptr) {
    // Tells the WM_DESTROY case not to post WM_QUIT: the object going away is not the user closing
    // the window.
    destroying_ = true;
    DestroyWindow(window_);
  }
}

void Form1::Show(int how) {
  ShowWindow(window_, how);
  UpdateWindow(window_);
}

// True means that the message has been handled and must not be dispatched again. The two other
// windows are asked before the form, and window_ is null once the form's window is gone.
bool Form1::PreTranslate(MSG& message) {
  if (Chart && Chart->PreTranslate(message)) return true;
  if (Check && Check->PreTranslate(message)) return true;
  return window_ != nullptr && IsDialogMessageW(window_, &message);
}

HFONT Form1::Font() const {
  return font_->Handle();
}

const std::wstring& Form1::FontFace() const {
  return font_->Face();
}

void Form1::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  // Created in tab order; the labels, which take no focus, then go to the bottom.
  Label1 = Child(window_, L"STATIC", L"Input file", SS_LEFT | SS_NOPREFIX, 0, kLabel1);
  TextInput = Child(window_, L"EDIT", L"", kTab | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kTextInput);
  Command1 = Child(window_, L"BUTTON", L"選択", kTab | BS_PUSHBUTTON, 0, kCommand1);
  Label2 = Child(window_, L"STATIC", L"Output file", SS_LEFT | SS_NOPREFIX, 0, kLabel2);
  TextOutput = Child(window_, L"EDIT", L"", kTab | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kTextOutput);
  Command2 = Child(window_, L"BUTTON", L"選択", kTab | BS_PUSHBUTTON, 0, kCommand2);
  CommandExecute = Child(window_, L"BUTTON", L"実行", kTab | BS_DEFPUSHBUTTON, 0, kCommandExecute);
  Command3 = Child(window_, L"BUTTON", L"終了", kTab | BS_PUSHBUTTON, 0, kCommand3);
  Line1 = Child(window_, L"STATIC", L"", SS_ETCHEDHORZ, 0, kLine1);
  picture1_.Create(window_, kPicture1);
  // Paths are edited whole; the boxes take as long a path as Windows does.
  SendMessageW(TextInput, EM_SETLIMITTEXT, 32767, 0);
  SendMessageW(TextOutput, EM_SETLIMITTEXT, 32767, 0);
  // Each label reaches one pixel into the box below it: the box is drawn on top.
  for (HWND label : {Label1, Label2}) {
    SetWindowPos(label, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  lastFocus_ = TextInput;
}

// Called by the constructor and again on WM_DPICHANGED. It works out sizes and places anew from
// the twip values, not from the current pixels, so rounding errors don't pile up over several
// changes.
void Form1::Layout(int dpi) {
  dpi_ = dpi;
  auto font = std::make_unique<UiFont>(dpi, kShownTexts);
  const Twips twips(dpi);

  const int width = twips.Px(kClientWidth);
  const int height = twips.Px(kClientHeight);
  SIZE frame = FrameSize(width, height, kStyle, kExStyle, GetMenu(window_) != nullptr, dpi);
  constexpr UINT kResize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy, kResize);
  // A system that does not scale the frame with the DPI (wine) gives another client area:
  // correct the window by the difference.
  RECT client;
  GetClientRect(window_, &client);
  if (client.right != width || client.bottom != height) {
    // If the client area comes out 311 × 301 where 305 is wanted, the window grows by 4 in height.
    frame.cx += width - client.right;
    frame.cy += height - client.bottom;
    SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy, kResize);
  }

  for (const Place& place : kPlaces) {
    HWND control = GetDlgItem(window_, place.id);
    RECT r = twips.Rect(place.left, place.top, place.width, place.height);
    // Line1 has no height in the table. At 96 DPI 2160 twips are row 144, so it gets 143 to 145.
    if (place.id == kLine1) r = {r.left, r.top - 1, r.right, r.top + 1};
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
  InvalidateRect(window_, nullptr, TRUE);
}

std::u16string Form1::PathText(PathBox box) const {
  return Utf16(WindowText(box == PathBox::kInput ? TextInput : TextOutput));
}

void Form1::SetPathText(PathBox box, std::u16string_view text) {
  SetWindowTextW(box == PathBox::kInput ? TextInput : TextOutput, Wide(text).c_str());
}

void Form1::ClearStatus() {
  picture1_.Clear();
}

void Form1::PrintLine(std::u16string_view text) {
  picture1_.Print(Wide(text));
}

std::optional<std::u16string> Form1::OpenFile(std::u16string_view startFile,
                                              std::span<const FileFilter> filters,
                                              std::size_t preselected) {
  return dialogs_.OpenFile(window_, startFile, filters, preselected);
}

void Form1::Message(std::u16string_view text) {
  dialogs_.Message(window_, text);
}

bool Form1::Question(std::u16string_view text) {
  return dialogs_.Question(window_, text);
}

void Form1::SetBusy(bool busy) {
  busy_ = busy;
  // Takes effect at once; while busy_ is set, WM_SETCURSOR repeats it so that a control's own
  // pointer doesn't come back.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Form1::ExitProcess() {
  exitProcess_();
}

void Form1::Command(int id) {
  switch (id) {
    case kCommand1:
      logic_.Pick(PathBox::kInput);
      break;
    case kCommand2:
      logic_.Pick(PathBox::kOutput);
      break;
    case kCommandExecute:
      logic_.Execute();
      break;
    case kCommand3:
      logic_.Exit();
      break;
    case kMenuOpenTable:
      logic_.OpenTable();
      break;
    case kMenuExtract:
      logic_.Extract();
      break;
    case kMenuChart:
      logic_.ViewChart();
      break;
    case kMenuCheck:
      logic_.ViewCheck();
      break;
    case kMenuVersion:
      logic_.About();
      break;
  }
}

void Form1::SetCheckEnabled(bool enabled) {
  // MF_BYCOMMAND searches the popups too, so the bar's handle is enough.
  EnableMenuItem(MenuBar, kMenuCheck, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Form1::ShowChart(const ChartTable& table, std::u16string_view suggestedFile) {
  // Made on first use and then kept: later calls fill the same window with the new table.
  if (!Chart) Chart = std::make_unique<ChartWindow>(window_, dialogs_, chartFiles_);
  Chart->SetTable(table, std::u16string(suggestedFile));
  Chart->Show();
}

void Form1::ShowCheck(const std::vector<check::Finding>& findings) {
  if (!Check) Check = std::make_unique<CheckWindow>(window_, dialogs_, files_);
  Check->SetFindings(findings);
  Check->Show();
}

void Form1::UpdateCheck(const std::vector<check::Finding>& findings) {
  // Without a window there is nothing to refresh; ShowCheck() passes the findings when it makes
  // one.
  if (Check) Check->SetFindings(findings);
}

std::optional<std::u16string> Form1::RunExtraction(std::u16string_view skeleton,
                                                   std::u16string_view output) {
  ExtractDialog dialog(window_, dialogs_, files_, Extraction);
  dialog.Load(skeleton, output);
  dialog.RunModal();
  // The result is copied out before `dialog` and its presenter are destroyed.
  return dialog.Generated();
}

LRESULT CALLBACK Form1::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  Form1* form = WindowOwner<Form1>(window, message, l);
  if (form == nullptr) return DefWindowProcW(window, message, w, l);
  if (message == WM_NCCREATE) form->window_ = window;
  return form->OnMessage(window, message, w, l);
}

LRESULT Form1::OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      // BN_CLICKED is 0, which is also what a menu choice carries there; EN_CHANGE and other
      // notifications drop out.
      if (HIWORD(w) == BN_CLICKED) Command(LOWORD(w));
      return 0;
    case DM_GETDEFID: {
      // Enter presses the focused button, and "実行" from anywhere else.
      HWND focus = GetFocus();
      // With the focus in TextInput this id stands; with it on Command3 that button's own id is
      // given.
      int id = kCommandExecute;
      if (focus == Command1 || focus == Command2 || focus == Command3) id = GetDlgCtrlID(focus);
      return MAKELRESULT(id, DC_HASDEFID);
    }
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      // Going inactive saves the focused child, coming back restores it. Returning 0 keeps
      // DefWindowProcW() from giving the focus to the window itself, where typing would reach no
      // box.
      if (LOWORD(w) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus))
          lastFocus_ = focus;
      } else if (lastFocus_ != nullptr) {
        SetFocus(lastFocus_);
      }
      return 0;
    case WM_DPICHANGED: {
      // Takes only the position: Layout() works out the size from the twips.
      MoveToSuggestedRect(window_, l, false);
      Layout(HIWORD(w));
      return 0;
    }
    case WM_DESTROY:
      if (!destroying_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // After this last message nothing may reach the object through the handle, and the null
      // window_ keeps ~Form1() from destroying the window again.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
