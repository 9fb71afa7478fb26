/*
 * Runs the chart's top-level window: it builds the controls, places them by hand and passes user
 * events to the presenter, which answers through the private overrides (SetTicks, SetTop, Draw and
 * so on). The constructor needs its order: window, DPI, controls, font, size, layout. Since
 * filling the list or the count box raises the same notifications as the user's own input, the
 * setters raise updating_ around their changes and OnMessage ignores those events meanwhile.
 * Closing only hides the window; window_ turns null when it is really destroyed.
 */
#include "win32/chart_window.h"

#include <commctrl.h>

#include <cwchar>

#include "chart_gdiplus/gdiplus_png.h"
#include "form/captions.h"
#include "win32/clipboard.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/ui_font.h"
#include "win32/wide.h"
#include "win32/window_class.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraChart";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

enum ControlId : int {
  kSave = 101,
  kCopy,
  kCopyRanking,
  kTopLabel,
  kTopCount,
  kTopArrows,
  kCharacters,
  kView,
};

constexpr wchar_t kShownTexts[] = L"画像を保存…コピー順位をコピー上位の人数0123456789";

// Sizes in pixels at 96 DPI.
constexpr int kMargin = 8, kGap = 6, kRowHeight = 26;
constexpr int kClientWidth = 980, kClientHeight = 600;
constexpr int kMinWidth = 720, kMinHeight = 360;  // the chart keeps 480 × 320
constexpr int kListWidth = 220;

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
           ControlId id) {
  return CreateChild(parent, type, text, style, exStyle, id);
}

}  // namespace

ChartWindow::ChartWindow(HWND owner, Dialogs& dialogs, ChartFiles& files)
    : dialogs_(dialogs), presenter_(*this, files) {
  INITCOMMONCONTROLSEX controls = {sizeof controls,
                                   ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kClass, Procedure);
  // The returned handle is not kept: Procedure stores it in window_ at WM_NCCREATE, because
  // messages already arrive before this call returns.
  CreateWindowExW(0, kClass, L"グラフ", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, owner, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  CreateControls();
  ChooseFont();
  const SIZE frame =
      FrameSize(Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle, 0, false, dpi_);
  // Changes the size only, leaving the position Windows chose. WM_SIZE follows only if the size
  // really changes, so Layout is also called directly below.
  SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

ChartWindow::~ChartWindow() {
  // Destroying the owner destroys this window too, and WM_NCDESTROY has then set window_ to null.
  // Otherwise it is destroyed here in the destructor's body, while the members its last messages
  // use, the font among them, still exist.
  if (window_ != nullptr) DestroyWindow(window_);
}

// The order of creation is also the Tab order: the three buttons, the count box, then the list.
// Characters comes last, which WM_SIZE relies on.
void ChartWindow::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  SaveButton = Child(window_, L"BUTTON", Wide(captions::kSavePicture).c_str(), kTab | BS_PUSHBUTTON,
                     0, kSave);
  CopyButton = Child(window_, L"BUTTON", Wide(captions::kCopyPicture).c_str(), kTab | BS_PUSHBUTTON,
                     0, kCopy);
  CopyRankingButton = Child(window_, L"BUTTON", Wide(captions::kCopyRanking).c_str(),
                            kTab | BS_PUSHBUTTON, 0, kCopyRanking);
  TopLabel = Child(window_, L"STATIC", Wide(captions::kTopCount).c_str(), SS_RIGHT | SS_CENTERIMAGE,
                   0, kTopLabel);
  TopCount = Child(window_, L"EDIT", L"", kTab | ES_NUMBER | ES_RIGHT, WS_EX_CLIENTEDGE, kTopCount);
  // With UDS_SETBUDDYINT an arrow click writes the new number into the edit box, so it arrives as
  // EN_CHANGE just like typing. UDS_NOTHOUSANDS matters to TopTyped: "1,234" would be read as 1.
  TopArrows =
      Child(window_, UPDOWN_CLASSW, L"",
            UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, kTopArrows);
  SendMessageW(TopArrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(TopCount), 0);
  view_.Create(window_, kView);
  Characters = Child(window_, WC_LISTVIEWW, L"表示するキャラクター",
                     kTab | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                     WS_EX_CLIENTEDGE, kCharacters);
  ListView_SetExtendedListViewStyle(Characters, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH;
  column.cx = Scale(kListWidth, dpi_);
  ListView_InsertColumn(Characters, 0, &column);
}

void ChartWindow::ChooseFont() {
  auto font = std::make_unique<UiFont>(dpi_, kShownTexts);
  // The arrows have no text and the chart view draws its own, so neither needs the font. FALSE
  // skips the repaint; Layout, which follows each call, redraws everything.
  for (HWND control : {SaveButton, CopyButton, CopyRankingButton, TopLabel, TopCount, Characters}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
}

// Places everything from the client size and dpi_, without repainting at each move; the one
// RedrawWindow at the end paints the result.
void ChartWindow::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  auto px = [&](int at96) { return Scale(at96, dpi_); };
  const int margin = px(kMargin), gap = px(kGap), row = px(kRowHeight);
  int x = margin;
  // At 96 DPI the buttons start at x = 8, 124 and 210: each start is the one before plus that
  // button's width and the gap of 6.
  for (auto [button, width] :
       {std::pair{SaveButton, 110}, std::pair{CopyButton, 80}, std::pair{CopyRankingButton, 110}}) {
    MoveWindow(button, x, margin, px(width), row, FALSE);
    x += px(width) + gap;
  }
  // The count at the right end of the row, its label before it.
  const int arrows = GetSystemMetrics(SM_CXVSCROLL);
  const int countLeft = client.right - margin - px(56);
  MoveWindow(TopCount, countLeft, margin + px(2), px(56) - arrows, row - px(4), FALSE);
  SendMessageW(TopArrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(TopCount), 0);  // re-aligns
  MoveWindow(TopLabel, countLeft - gap - px(90), margin, px(90), row, FALSE);
  const int top = margin + row + margin;
  const int list = px(kListWidth);
  // With a client of 980 × 600 at 96 DPI, top is 42 and height 550; the chart is 738 wide from x =
  // 8 and the list starts at 752, a gap of 6 after it. The limits at 0 keep a very small or
  // minimized window from giving negative sizes.
  const int height = std::max(0, static_cast<int>(client.bottom) - top - margin);
  MoveWindow(view_.Handle(), margin, top,
             std::max(0, static_cast<int>(client.right) - 2 * margin - gap - list), height, FALSE);
  MoveWindow(Characters, client.right - margin - list, top, list, height, FALSE);
  // Leaves room for a vertical scroll bar, so that its appearing does not bring a horizontal one
  // with it.
  ListView_SetColumnWidth(Characters, 0, list - GetSystemMetrics(SM_CXVSCROLL) - px(4));
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ChartWindow::SetTable(ChartTable table, std::u16string suggestedFile) {
  presenter_.SetTable(std::move(table), std::move(suggestedFile));
}

void ChartWindow::Show() {
  // SW_SHOW would leave a minimized window minimized, hence SW_RESTORE for that case.
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
}

void ChartWindow::SetTitle(std::u16string_view title) {
  SetWindowTextW(window_, Wide(title).c_str());
}

void ChartWindow::SetCharacters(std::span<const std::u16string> rows) {
  // A row inserted into a list with check boxes gets the empty box as its state image, which is
  // reported as a change; without the flag it would reach the presenter as a tick taken away.
  updating_ = true;
  ListView_DeleteAllItems(Characters);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::wstring text = Wide(rows[row]);
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = text.data();
    ListView_InsertItem(Characters, &item);
  }
  updating_ = false;
}

// Expects an entry in `ticked` for each row now in the list, as the index is not checked; the rows
// have to be set first.
void ChartWindow::SetTicks(const std::vector<bool>& ticked) {
  updating_ = true;
  for (int row = 0; row < ListView_GetItemCount(Characters); ++row) {
    ListView_SetCheckState(Characters, row, ticked[static_cast<std::size_t>(row)]);
  }
  updating_ = false;
}

void ChartWindow::SetTopRange(int least, int most) {
  // The up-down control holds its position within this range, so the range has to be set before a
  // count that only the new range allows.
  SendMessageW(TopArrows, UDM_SETRANGE32, least, most);
}

void ChartWindow::SetTop(int count) {
  updating_ = true;
  // Setting the position also rewrites the edit box, and its EN_CHANGE arrives before SendMessageW
  // returns, while updating_ is still true.
  SendMessageW(TopArrows, UDM_SETPOS32, 0, count);
  updating_ = false;
}

// The count box's text as a number; an empty box or a text that is none counts as 0.
void ChartWindow::TopTyped() {
  // Room for 15 characters and the terminator. A number too large for long does not wrap:
  // 9999999999 becomes 2147483647, and the presenter gets that.
  wchar_t text[16] = {};
  GetWindowTextW(TopCount, text, 16);
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, 10);
  presenter_.TopChanged(end == text ? 0 : value);
}

void ChartWindow::Draw(const ChartTable& table, const ChartOptions& options) {
  // The view keeps the pointer and copies the options, so the table must stay where it is until
  // the next Draw.
  view_.SetChart(&table, options);
}

std::optional<std::string> ChartWindow::EncodePng(const DisplayList& picture) {
  // Qualified because the plain name would find this member function first; CopyPicture below does
  // the same with win32::.
  return kelvora::EncodePng(*RenderChart(picture));
}

void ChartWindow::CopyPicture(const DisplayList& picture) {
  std::unique_ptr<Gdiplus::Bitmap> bitmap = RenderChart(picture);
  win32::CopyPicture(window_, *bitmap);
}

void ChartWindow::CopyLines(std::span<const std::u16string> lines) {
  std::wstring text;
  for (const std::u16string& line : lines) text += Wide(line) + L"\r\n";
  CopyText(window_, text);
}

std::optional<SaveChoice> ChartWindow::SaveFile(std::u16string_view startFile,
                                                std::span<const FileFilter> filters,
                                                std::size_t preselected) {
  return dialogs_.SaveFile(window_, startFile, filters, preselected);
}

void ChartWindow::Message(std::u16string_view text) {
  dialogs_.Message(window_, text);
}

bool ChartWindow::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
  // Checked ahead of IsDialogMessageW, whichever control has the focus. The count box is left out
  // so that Ctrl+C there copies its selected text. wParam is a virtual key code, so Shift and Caps
  // Lock make no difference.
  if (message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetFocus() != TopCount) {
    if (message.wParam == 'S') return presenter_.Save(), true;
    if (message.wParam == 'C') return presenter_.CopyPicture(), true;
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK ChartWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  ChartWindow* chart = WindowOwner<ChartWindow>(window, message, l);
  if (chart == nullptr) return DefWindowProcW(window, message, w, l);
  if (message == WM_NCCREATE) chart->window_ = window;
  return chart->OnMessage(window, message, w, l);
}

LRESULT ChartWindow::OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case kSave:
          if (HIWORD(w) == BN_CLICKED) presenter_.Save();
          return 0;
        case kCopy:
          if (HIWORD(w) == BN_CLICKED) presenter_.CopyPicture();
          return 0;
        case kCopyRanking:
          if (HIWORD(w) == BN_CLICKED) presenter_.CopyRanking();
          return 0;
        case kTopCount:
          if (HIWORD(w) == EN_CHANGE && !updating_) TopTyped();
          // Leaving the box, it shows the count in use (a number past the table is cut down).
          if (HIWORD(w) == EN_KILLFOCUS && !presenter_.Table().names.empty()) {
            SetTop(presenter_.Top());
          }
          return 0;
      }
      break;
    case WM_NOTIFY: {
      // The list also reports changes of selection and focus, so old and new state are compared in
      // the state image bits alone. Ticking goes from image 1 (0x1000) to 2 (0x2000), which differ
      // by 0x3000; selecting a row leaves these bits equal and is passed over.
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(l);
      // A tick set or taken: the state image of an item changed.
      if (change->hdr.hwndFrom == Characters && change->hdr.code == LVN_ITEMCHANGED &&
          (change->uChanged & LVIF_STATE) != 0 &&
          ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0 && !updating_) {
        // State image 2 is the ticked box, 1 the empty one.
        const bool ticked = (change->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        presenter_.TickChanged(static_cast<std::size_t>(change->iItem), ticked);
      }
      break;
    }
    case WM_SIZE:
      // Creating the window can send WM_SIZE before the controls exist. Characters is created
      // last, so once it is set the others are too.
      if (Characters != nullptr) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      const SIZE least =
          FrameSize(Scale(kMinWidth, dpi_), Scale(kMinHeight, dpi_), kStyle, 0, false, dpi_);
      limits->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // Set before the move, since the move itself can send WM_SIZE and WM_GETMINMAXINFO, which
      // both scale by dpi_.
      dpi_ = HIWORD(w);
      MoveToSuggestedRect(window_, l);
      ChooseFont();
      Layout();
      return 0;
    }
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // kept for the next グラフ
      return 0;
    case WM_NCDESTROY:
      // The window's last message: with the pointer cleared nothing reaches this object through it
      // again, and a null window_ keeps the destructor from destroying it twice and makes
      // PreTranslate decline.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
