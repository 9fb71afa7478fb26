/*
 * Runs the top-level window that lists findings, with a filter by kind, columns that sort on a
 * click and a button to save. User events go from OnMessage to the presenter, which fills the
 * controls through the private overrides; SetFindings adds the column widths afterwards. The
 * constructor needs its order: window, DPI, controls, font, size, layout, and last an empty set of
 * findings. Columns are numbered as in the report everywhere, though the list shows them in
 * another order. Closing hides the window, so its controls and contents stay for the next Show.
 */
#include "win32/check_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "form/captions.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/ui_font.h"
#include "win32/wide.h"
#include "win32/window_class.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraCheck";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

enum ControlId : int {
  kKindLabel = 101,
  kKindFilter,
  kCountLabel,
  kFindingList,
  kSave,
  kClose,
};

constexpr wchar_t kShownTexts[] =
    L"種類:"
    L"すべて件確認が必要な票はありません保存…閉じるキャラクター行票キー番号3目の欄説明0123456789/"
    L"()";

// Sizes in pixels at 96 DPI.
constexpr int kMargin = 8, kGap = 6, kRowHeight = 24;
constexpr int kClientWidth = 1120, kClientHeight = 520;
constexpr int kMinWidth = 480, kMinHeight = 240;

constexpr int kWidestColumn = 360;  // a longer cell is cut, and shown whole in its tooltip

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
           ControlId id) {
  return CreateChild(parent, type, text, style, exStyle, id);
}

}  // namespace

CheckWindow::CheckWindow(HWND owner, Dialogs& dialogs, TextFiles& files)
    : dialogs_(dialogs), presenter_(*this, files) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kClass, Procedure);
  // window_ is filled in by Procedure at WM_NCCREATE, before this call returns, so the result is
  // not needed here.
  CreateWindowExW(0, kClass, L"検票", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, owner, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  CreateControls();
  ChooseFont();
  // As large as asked, within the screen's work area.
  RECT work = {0, 0, 1024, 768};
  // Overwrites the 1024 × 768 above, which stays as the fallback if the call fails. On a work area
  // 1366 wide at 144 DPI, the 1120 asked for would scale to 1680, so the window gets 1366.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const SIZE frame =
      FrameSize(Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle, 0, false, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, std::min(frame.cx, work.right - work.left),
               std::min(frame.cy, work.bottom - work.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  // Goes through the same path as real findings, so the filter, count and button start in the
  // presenter's state for an empty list. It needs the columns and the font, because it measures
  // text.
  SetFindings({});
}

CheckWindow::~CheckWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

// The order of creation is also the Tab order: filter, list, save, close.
void CheckWindow::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  KindLabel = Child(window_, L"STATIC", Wide(captions::kKind).c_str(), SS_LEFT | SS_CENTERIMAGE, 0,
                    kKindLabel);
  KindFilter =
      Child(window_, L"COMBOBOX", L"", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 0, kKindFilter);
  // SS_NOPREFIX shows an & in the text as it is instead of underlining the next letter.
  CountLabel =
      Child(window_, L"STATIC", L"", SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, 0, kCountLabel);
  FindingList =
      Child(window_, WC_LISTVIEWW, L"", kTab | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
            WS_EX_CLIENTEDGE, kFindingList);
  ListView_SetExtendedListViewStyle(FindingList,
                                    LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  SaveButton = Child(window_, L"BUTTON", Wide(captions::kSaveReport).c_str(), kTab | BS_PUSHBUTTON,
                     0, kSave);
  CloseButton =
      Child(window_, L"BUTTON", Wide(captions::kClose).c_str(), kTab | BS_PUSHBUTTON, 0, kClose);
  // The columns, from the report's header.
  const check::Table header = check::FindingTable({});
  // A table made from no findings still has its header row, so the titles come from the same
  // source as the report's. The titles' order fixes the column index used by SetRows, SetSortMark
  // and the clicks.
  for (std::size_t c = 0; c < header.front().size(); ++c) {
    std::wstring title = Wide(header.front()[c]);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = (c == kLineColumn || c == kPostColumn) ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = Scale(80, dpi_);
    column.pszText = title.data();
    ListView_InsertColumn(FindingList, static_cast<int>(c), &column);
  }
  // A copy, because the message takes a pointer to non-const int. It changes only where the
  // columns appear, not their indexes, so a cell is still set by its place in the report.
  std::array<int, kShownColumnOrder.size()> order = kShownColumnOrder;
  ListView_SetColumnOrderArray(FindingList, static_cast<int>(order.size()), order.data());
}

void CheckWindow::ChooseFont() {
  auto font = std::make_unique<UiFont>(dpi_, kShownTexts);
  // A control does not own the font it is given, so all six must have the new one before font_
  // lets go of the old.
  for (HWND control : {KindLabel, KindFilter, CountLabel, FindingList, SaveButton, CloseButton}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
}

// Works inward from the edges: filter and count on top, buttons at the bottom, and the list takes
// what is left. With a client of 1120 × 520 at 96 DPI, the list starts at y = 38 and is 1104 ×
// 444, and the buttons stand at x = 926 and 1022, y = 488.
void CheckWindow::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  auto px = [&](int at96) { return Scale(at96, dpi_); };
  const int margin = px(kMargin), gap = px(kGap), row = px(kRowHeight);
  MoveWindow(KindLabel, margin, margin, px(64), row, FALSE);
  // For a drop-down list the height includes the opened list; the closed box keeps its own height,
  // so 300 does not reach into the layout below.
  MoveWindow(KindFilter, margin + px(64) + gap, margin, px(220), px(300), FALSE);
  MoveWindow(CountLabel, client.right - margin - px(240), margin, px(240), row, FALSE);
  const int buttonsTop = client.bottom - margin - row;
  MoveWindow(CloseButton, client.right - margin - px(90), buttonsTop, px(90), row, FALSE);
  MoveWindow(SaveButton, client.right - margin - 2 * px(90) - gap, buttonsTop, px(90), row, FALSE);
  const int listTop = margin + row + gap;
  MoveWindow(FindingList, margin, listTop, std::max(0L, client.right - 2 * margin),
             std::max(0, buttonsTop - gap - listTop), FALSE);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CheckWindow::SetFindings(std::vector<check::Finding> findings) {
  presenter_.SetFindings(std::move(findings));
  // Each column as wide as its widest cell, never narrower than its title, and within a limit.
  const check::Table header = check::FindingTable({});
  for (int c = 0; c < static_cast<int>(header.front().size()); ++c) {
    // Measures the rows in the list at this moment, without the header, so the presenter has to be
    // given the findings first. SetRows leaves the widths alone, so choosing another kind or
    // sorting does not make the columns jump.
    ListView_SetColumnWidth(FindingList, c, LVSCW_AUTOSIZE);
    const std::wstring title = Wide(header.front()[static_cast<std::size_t>(c)]);
    // The string width is that of the text alone, hence the extra 20. At 96 DPI a title 40 wide
    // needs 60: cells measured at 25 are widened to 60, at 100 they stay, and at 500 they are cut
    // to 360.
    const int least = ListView_GetStringWidth(FindingList, title.c_str()) + Scale(20, dpi_);
    const int width = ListView_GetColumnWidth(FindingList, c);
    if (width < least) ListView_SetColumnWidth(FindingList, c, least);
    if (width > Scale(kWidestColumn, dpi_)) {
      ListView_SetColumnWidth(FindingList, c, Scale(kWidestColumn, dpi_));
    }
  }
}

// The box has no CBS_SORT, so the items keep the presenter's order and the selected index is the
// item's index in `items`.
void CheckWindow::SetKinds(std::span<const std::u16string> items) {
  SendMessageW(KindFilter, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : items) {
    const std::wstring text = Wide(item);
    SendMessageW(KindFilter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // Selecting by message does not send CBN_SELCHANGE, so this does not come back to the presenter
  // as a choice of the user's.
  SendMessageW(KindFilter, CB_SETCURSEL, 0, 0);
}

void CheckWindow::SetRows(const check::Table& table, std::span<const std::size_t> shown) {
  // Drawing is off while the rows are replaced, so a long list neither flickers nor repaints for
  // each cell.
  SendMessageW(FindingList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FindingList);
  for (std::size_t r = 0; r < shown.size(); ++r) {
    // `shown` holds indexes into `table`, in display order; each must lie within it. For {5, 2},
    // the list's first row shows table row 5 and its second row 2.
    const check::Row& cells = table[shown[r]];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      std::wstring text = Wide(cells[c]);
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = text.data();
      // The first cell has to create the row; the others can only be set on a row that exists.
      if (c == 0) {
        ListView_InsertItem(FindingList, &item);
      } else {
        ListView_SetItem(FindingList, &item);
      }
    }
  }
  SendMessageW(FindingList, WM_SETREDRAW, TRUE, 0);
  // Nothing was painted while drawing was off, so the whole list is marked for painting now.
  InvalidateRect(FindingList, nullptr, TRUE);
}

// The header's arrow on the sorted column.
void CheckWindow::SetSortMark(int column, bool ascending) {
  HWND header = ListView_GetHeader(FindingList);
  for (int c = 0; c < Header_GetItemCount(header); ++c) {
    // Reads the format first and changes only the two arrow bits, which keeps the column's
    // alignment. An arrow left on another column goes away in the same pass, and a `column`
    // outside the range, such as -1, leaves none.
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, c, &item);
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
    Header_SetItem(header, c, &item);
  }
}

void CheckWindow::SetCountText(std::u16string_view text) {
  SetWindowTextW(CountLabel, Wide(text).c_str());
}

void CheckWindow::SetSaveEnabled(bool enabled) {
  EnableWindow(SaveButton, enabled);
}

void CheckWindow::Show() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  // Paints at once instead of waiting for the message loop to become idle.
  UpdateWindow(window_);
}

std::optional<SaveChoice> CheckWindow::SaveFile(std::u16string_view startFile,
                                                std::span<const FileFilter> filters,
                                                std::size_t preselected) {
  return dialogs_.SaveFile(window_, startFile, filters, preselected);
}

void CheckWindow::Message(std::u16string_view text) {
  dialogs_.Message(window_, text);
}

bool CheckWindow::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
  // Gives this ordinary window a dialog's keys. Escape becomes WM_COMMAND with IDCANCEL even
  // though no button has that id, and OnMessage hides the window on it.
  return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK CheckWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  CheckWindow* check = WindowOwner<CheckWindow>(window, message, l);
  if (check == nullptr) return DefWindowProcW(window, message, w, l);
  if (message == WM_NCCREATE) check->window_ = window;
  return check->OnMessage(window, message, w, l);
}

LRESULT CheckWindow::OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case kKindFilter:
          if (HIWORD(w) == CBN_SELCHANGE) {
            const LRESULT item = SendMessageW(KindFilter, CB_GETCURSEL, 0, 0);
            // CB_ERR is -1, which would become a huge index when cast; with nothing selected, the
            // first item counts as chosen.
            presenter_.KindChosen(item == CB_ERR ? 0 : static_cast<std::size_t>(item));
          }
          return 0;
        case kSave:
          if (HIWORD(w) == BN_CLICKED) presenter_.Save();
          return 0;
        case kClose:
        case IDCANCEL:  // Escape
          ShowWindow(window_, SW_HIDE);
          return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(l);
      // lParam is read as an NMLISTVIEW only once sender and code show that it is one. Its
      // iSubItem is the column's index in the report's order, wherever the column is shown.
      if (header->hwndFrom == FindingList && header->code == LVN_COLUMNCLICK) {
        presenter_.ColumnClicked(reinterpret_cast<const NMLISTVIEW*>(l)->iSubItem);
        return 0;
      }
      break;
    }
    case WM_SIZE:
      // WM_SIZE can arrive while the window is being created, before there are controls to move.
      if (FindingList != nullptr) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      const SIZE least =
          FrameSize(Scale(kMinWidth, dpi_), Scale(kMinHeight, dpi_), kStyle, 0, false, dpi_);
      // Limits the outer size, so the client is turned into a frame size first. Until the
      // constructor has read the DPI, dpi_ is 96.
      limits->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // The new DPI has to be in place before the move, whose WM_SIZE already lays out by it;
      // Layout runs once more after the font has changed.
      dpi_ = HIWORD(w);
      MoveToSuggestedRect(window_, l);
      ChooseFont();
      Layout();
      return 0;
    }
    case WM_CLOSE:
      // Returning without DefWindowProcW is what keeps the window alive, as the default handling
      // of WM_CLOSE destroys it.
      ShowWindow(window_, SW_HIDE);  // kept for the next 検票
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // Tells the destructor and PreTranslate that the window is gone, also when the owner's
      // destruction took it along.
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
