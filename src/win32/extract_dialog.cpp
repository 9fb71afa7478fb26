/*
 * Builds a window from plain controls and runs it modally with its own message loop. The
 * constructor creates the window hidden, then the controls, the font and the layout, in that order
 * since the later steps use the earlier ones. Button clicks go to presenter_, which reads and
 * writes the boxes and prints lines back through the ExtractView overrides. Closing only sets
 * closed_, which ends the loop in RunModal(); the window and its boxes stay until the destructor.
 */
#include "win32/extract_dialog.h"

#include "form/captions.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/ui_font.h"
#include "win32/wide.h"
#include "win32/window_class.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraExtract";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The first three are bases to which the field's index is added: with seven fields the boxes take
// 121 to 127. The gaps of 20 keep the three ranges apart.
enum ControlId : int {
  kLabels = 101,  // … one per box
  kFields = 121,  // …
  kHints = 141,   // …
  kSkeletonButton = 161,
  kOutputButton,
  kSummaryLabel,
  kSummary,
  kRun,
};

// What a box takes, beside the short ones.
constexpr std::u16string_view kHintTexts[] = {u"",
                                              u"",
                                              u"YYYY/MM/DD (空欄なら書き込みの多い日)",
                                              u"H:MM:SS",
                                              u"H:MM:SS (この秒まで)",
                                              u"名前の数 (予選なら 10 など)",
                                              u"始め,終わり"};
// One text per field, in the order of the field indices. The first two stay empty, as those rows
// carry a browse button in place of a hint.
static_assert(std::size(kHintTexts) == kExtractFieldCount);

constexpr wchar_t kShownTexts[] =
    L"ひな形出力投票日開始時刻締切時刻1レスの票数印参照…抽出閉じる結果空欄なら書き込みの多い日"
    L"この秒まで名前の数予選など始め終わり数えた再投票締切後名簿外曖昧空の票壊れた票作った設定"
    L"ファイルが入ります実行で表を作れます";

// Sizes in pixels at 96 DPI.
constexpr int kClientWidth = 620, kClientHeight = 580;  // the whole summary fits
constexpr int kMargin = 10, kGap = 6, kRowHeight = 24, kLabelWidth = 110, kButtonWidth = 90;

HWND Child(HWND parent, const wchar_t* type, std::u16string_view text, DWORD style, DWORD exStyle,
           int id) {
  return CreateChild(parent, type, Wide(text).c_str(), style, exStyle, id);
}

}  // namespace

ExtractDialog::ExtractDialog(HWND owner, Dialogs& dialogs, TextFiles& files,
                             ExtractPresenter::Extraction extraction)
    : owner_(owner), dialogs_(dialogs), presenter_(*this, files, std::move(extraction)) {
  RegisterWindowClass(kClass, Procedure);
  // The result is not kept: Procedure() has stored the handle in window_ by the time this returns.
  // Without WS_VISIBLE the window stays hidden until RunModal().
  CreateWindowExW(kExStyle, kClass, L"票の抽出", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), this);
  dpi_ = WindowDpi(window_);
  CreateControls();
  ChooseFont();
  const SIZE frame = FrameSize(Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle,
                               kExStyle, false, dpi_);
  // Over the owner's top-left corner, where the user looks.
  RECT at = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  if (owner_ != nullptr) GetWindowRect(owner_, &at);
  // The offset grows with the DPI: at 144 DPI, 24 becomes 36, so an owner at (100, 100) puts the
  // dialog at (136, 136).
  SetWindowPos(window_, nullptr, owner_ != nullptr ? at.left + Scale(24, dpi_) : 0,
               owner_ != nullptr ? at.top + Scale(24, dpi_) : 0, frame.cx, frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

ExtractDialog::~ExtractDialog() {
  SetBusy(false);
  // WM_NCDESTROY has nulled window_ if the window is already gone, for instance along with its
  // owner.
  if (window_ != nullptr) DestroyWindow(window_);
}

void ExtractDialog::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  // Created in tab order: each caption just before its box, so that its mnemonic reaches it.
  for (std::size_t f = 0; f < kExtractFieldCount; ++f) {
    const int id = static_cast<int>(f);
    labels_[f] = Child(window_, L"STATIC", kExtractFieldCaptions[f], SS_LEFT | SS_CENTERIMAGE, 0,
                       kLabels + id);
    fields_[f] =
        Child(window_, L"EDIT", u"", kTab | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kFields + id);
    SendMessageW(fields_[f], EM_SETLIMITTEXT, 32767, 0);
    if (f == std::size_t(ExtractField::kSkeleton)) {
      SkeletonButton =
          Child(window_, L"BUTTON", captions::kBrowse, kTab | BS_PUSHBUTTON, 0, kSkeletonButton);
    } else if (f == std::size_t(ExtractField::kOutput)) {
      OutputButton =
          Child(window_, L"BUTTON", captions::kBrowse, kTab | BS_PUSHBUTTON, 0, kOutputButton);
    } else {
      // hints_ stays null for the two path rows; ChooseFont() and Layout() rely on that.
      hints_[f] = Child(window_, L"STATIC", kHintTexts[f], SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX,
                        0, kHints + id);
    }
  }
  summaryLabel_ =
      Child(window_, L"STATIC", captions::kSummary, SS_LEFT | SS_NOPREFIX, 0, kSummaryLabel);
  Summary =
      Child(window_, L"EDIT", u"", kTab | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
            WS_EX_CLIENTEDGE, kSummary);
  RunButton = Child(window_, L"BUTTON", captions::kRunExtraction, kTab | BS_DEFPUSHBUTTON, 0, kRun);
  // IDCANCEL is also the command IsDialogMessageW() sends for Escape, so key and button share one
  // case in OnMessage().
  CloseButton = Child(window_, L"BUTTON", captions::kClose, kTab | BS_PUSHBUTTON, 0, IDCANCEL);
}

void ExtractDialog::ChooseFont() {
  auto font = std::make_unique<UiFont>(dpi_, kShownTexts);
  auto set = [&](HWND control) {
    if (control != nullptr)
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  };
  for (std::size_t f = 0; f < kExtractFieldCount; ++f) {
    set(labels_[f]);
    set(fields_[f]);
    set(hints_[f]);
  }
  for (HWND control :
       {SkeletonButton, OutputButton, summaryLabel_, Summary, RunButton, CloseButton}) {
    set(control);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
}

// Works from the real client size, so it serves both the constructor and a DPI change. At 96 DPI
// and 620 × 580 the boxes begin at 10 + 110 + 6 = 126, the right edge is 610, and a path box is
// 610 - 90 - 6 - 126 = 388 wide. Each row takes 30, so seven rows end at 220.
void ExtractDialog::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  auto px = [&](int at96) { return Scale(at96, dpi_); };
  const int margin = px(kMargin), gap = px(kGap), row = px(kRowHeight);
  const int labelWidth = px(kLabelWidth), buttonWidth = px(kButtonWidth);
  const int boxLeft = margin + labelWidth + gap;
  const int right = client.right - margin;
  int top = margin;
  for (std::size_t f = 0; f < kExtractFieldCount; ++f) {
    MoveWindow(labels_[f], margin, top, labelWidth, row, FALSE);
    if (hints_[f] == nullptr) {
      HWND button = f == 0 ? SkeletonButton : OutputButton;
      const int boxWidth = std::max(0, right - buttonWidth - gap - boxLeft);
      MoveWindow(fields_[f], boxLeft, top, boxWidth, row, FALSE);
      MoveWindow(button, right - buttonWidth, top, buttonWidth, row, FALSE);
    } else {
      const int boxWidth = px(120);
      MoveWindow(fields_[f], boxLeft, top, boxWidth, row, FALSE);
      MoveWindow(hints_[f], boxLeft + boxWidth + gap, top,
                 std::max(0, right - boxLeft - boxWidth - gap), row, FALSE);
    }
    top += row + gap;
  }
  MoveWindow(summaryLabel_, margin, top, right - margin, row, FALSE);
  top += row;
  const int buttonsTop = client.bottom - margin - row;
  // The summary takes what is left: at 96 DPI from 244 to 540, six pixels above the buttons at
  // 546. The max keeps the height from going negative in a very small window.
  MoveWindow(Summary, margin, top, right - margin, std::max(0, buttonsTop - gap - top), FALSE);
  MoveWindow(CloseButton, right - buttonWidth, buttonsTop, buttonWidth, row, FALSE);
  MoveWindow(RunButton, right - 2 * buttonWidth - gap, buttonsTop, buttonWidth, row, FALSE);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ExtractDialog::RunModal() {
  // Only an owner that this call disables is enabled again, so one that was already disabled stays
  // so.
  const bool ownerWasEnabled = owner_ != nullptr && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(RunButton);
  closed_ = false;
  MSG message;
  int quit = -1;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW() gives 0 for WM_QUIT and -1 for an error; both end the loop. `quit` keeps the
    // exit code, 0 after an error, and its starting -1 means there is nothing to post again.
    if (got <= 0) {
      quit = got == 0 ? static_cast<int>(message.wParam) : 0;
      break;
    }
    // Handles Tab, Enter and Escape; a message it takes must not be dispatched again.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner is enabled before this window goes, so that Windows activates it, not another.
  if (ownerWasEnabled) EnableWindow(owner_, TRUE);
  ShowWindow(window_, SW_HIDE);
  if (owner_ != nullptr) SetActiveWindow(owner_);
  if (quit >= 0) PostQuitMessage(quit);  // for the program's own loop
}

std::u16string ExtractDialog::FieldText(ExtractField field) const {
  HWND box = Field(field);
  // One more character than the length leaves room for the terminating null; the second resize
  // cuts the string to what was really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), int(text.size()))));
  return Utf16(text);
}

void ExtractDialog::SetFieldText(ExtractField field, std::u16string_view text) {
  SetWindowTextW(Field(field), Wide(text).c_str());
}

void ExtractDialog::FocusField(ExtractField field) {
  SetFocus(Field(field));
  SendMessageW(Field(field), EM_SETSEL, 0, -1);
}

void ExtractDialog::ClearStatus() {
  summary_.clear();
  SetWindowTextW(Summary, L"");
}

void ExtractDialog::PrintLine(std::u16string_view text) {
  if (!summary_.empty()) summary_ += L"\r\n";
  summary_ += Wide(text);
  SetWindowTextW(Summary, summary_.c_str());
  // Paints now, so that a line shows even while a button's handler is still at work and the
  // message loop stands still.
  UpdateWindow(Summary);
}

std::optional<std::u16string> ExtractDialog::OpenFile(std::u16string_view startFile,
                                                      std::span<const FileFilter> filters,
                                                      std::size_t preselected) {
  return dialogs_.OpenFile(window_, startFile, filters, preselected);
}

std::optional<SaveChoice> ExtractDialog::SaveFile(std::u16string_view startFile,
                                                  std::span<const FileFilter> filters,
                                                  std::size_t preselected) {
  return dialogs_.SaveFile(window_, startFile, filters, preselected);
}

void ExtractDialog::Message(std::u16string_view text) {
  dialogs_.Message(window_, text);
}

bool ExtractDialog::Question(std::u16string_view text) {
  return dialogs_.Question(window_, text);
}

void ExtractDialog::SetBusy(bool busy) {
  busy_ = busy;
  // Changes the pointer at once; the WM_SETCURSOR case keeps it so when the mouse moves.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

LRESULT CALLBACK ExtractDialog::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  ExtractDialog* dialog = WindowOwner<ExtractDialog>(window, message, l);
  if (dialog == nullptr) return DefWindowProcW(window, message, w, l);
  if (message == WM_NCCREATE) dialog->window_ = window;
  return dialog->OnMessage(window, message, w, l);
}

LRESULT ExtractDialog::OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      // Lets clicks through and drops the edit boxes' notifications, such as EN_CHANGE, which come
      // as WM_COMMAND too.
      if (HIWORD(w) != BN_CLICKED) break;
      switch (LOWORD(w)) {
        case kSkeletonButton:
          presenter_.PickSkeleton();
          return 0;
        case kOutputButton:
          presenter_.PickOutput();
          return 0;
        case kRun:
          presenter_.Run();
          return 0;
        case IDCANCEL:  // 閉じる and Escape
          closed_ = true;
          return 0;
      }
      break;
    // IsDialogMessageW() asks this for the button Enter presses; DefWindowProcW() would name none.
    case DM_GETDEFID:
      return MAKELRESULT(kRun, DC_HASDEFID);
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Must not go on to DefWindowProcW(), which would destroy the window while RunModal() still
      // uses it.
      closed_ = true;
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(w);
      // The new size comes first, since Layout() reads the client area; the font is built for the
      // new dpi_.
      MoveToSuggestedRect(window_, l);
      ChooseFont();
      Layout();
      return 0;
    }
    case WM_NCDESTROY:
      // The last message a window gets. Dropping both links leaves no way from the handle to this
      // object and keeps the destructor from destroying the window twice.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
