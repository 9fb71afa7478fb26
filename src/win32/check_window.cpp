#include "win32/check_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "platform/decimal_text.h"
#include "platform/text_files.h"
#include "run/messages.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/ui_font.h"
#include "win32/wide.h"
#include "win32/window_class.h"

namespace kelvora::win32 {
namespace {

constexpr wchar_t kClass[] = L"KelvoraCheck";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kLineColumn = 2;
constexpr int kPostColumn = 5;

enum ControlId : int {
  kKindLabel = 101,
  kKindFilter,
  kCountLabel,
  kFindingList,
  kSave,
  kClose,
};

constexpr FileFilter kReportFilters[] = {
    {u"タブ区切りテキスト (*.tsv *.txt)", u"*.tsv;*.txt"},
    {u"すべてのファイル (*.*)", u"*.*"},
};

constexpr wchar_t kShownTexts[] =
    L"種類:"
    L"すべて件確認が必要な票はありません保存…閉じるキャラクター行票キー番号3目の欄説明0123456789/"
    L"()";

// Sizes in pixels at 96 DPI.
constexpr int kMargin = 8, kGap = 6, kRowHeight = 24;
constexpr int kClientWidth = 1120, kClientHeight = 520;
constexpr int kMinWidth = 480, kMinHeight = 240;

// 行 and 番号 sort as numbers where they hold one (the others first), the rest as text.
long long NumberOf(const std::u16string& cell) {
  if (cell.empty() || cell.size() > 18) return -1;
  long long value = 0;
  for (char16_t c : cell) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

bool Less(const std::u16string& a, const std::u16string& b, int column) {
  if (column == kLineColumn || column == kPostColumn) return NumberOf(a) < NumberOf(b);
  return a < b;
}

std::wstring WithCount(std::u16string_view name, std::size_t count) {
  return Wide(name) + L" (" + Wide(ToDecimal(static_cast<std::int64_t>(count))) + L")";
}

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
           ControlId id) {
  return CreateChild(parent, type, text, style, exStyle, id);
}

}  // namespace

CheckWindow::CheckWindow(HWND owner, Dialogs& dialogs, TextFiles& files)
    : dialogs_(dialogs), files_(files) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kClass, Procedure);
  CreateWindowExW(0, kClass, L"検票", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, owner, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  CreateControls();
  // As large as asked, within the screen's work area.
  RECT work = {0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const SIZE frame =
      FrameSize(Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle, 0, false, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, std::min(frame.cx, work.right - work.left),
               std::min(frame.cy, work.bottom - work.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  SetFindings({});
}

CheckWindow::~CheckWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void CheckWindow::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  KindLabel =
      Child(window_, L"STATIC", L"種類:", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0, kKindLabel);
  KindFilter =
      Child(window_, L"COMBOBOX", L"", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 0, kKindFilter);
  CountLabel =
      Child(window_, L"STATIC", L"", SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, 0, kCountLabel);
  FindingList =
      Child(window_, WC_LISTVIEWW, L"", kTab | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
            WS_EX_CLIENTEDGE, kFindingList);
  ListView_SetExtendedListViewStyle(FindingList,
                                    LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  SaveButton = Child(window_, L"BUTTON", L"保存…", kTab | BS_PUSHBUTTON, 0, kSave);
  CloseButton = Child(window_, L"BUTTON", L"閉じる", kTab | BS_PUSHBUTTON, 0, kClose);
  // The columns, from the report's header.
  const check::Table header = check::FindingTable({});
  for (std::size_t c = 0; c < header.front().size(); ++c) {
    std::wstring title = Wide(header.front()[c]);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = (c == kLineColumn || c == kPostColumn) ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = Scale(80, dpi_);
    column.pszText = title.data();
    ListView_InsertColumn(FindingList, static_cast<int>(c), &column);
  }
}

void CheckWindow::Layout() {
  auto font = std::make_unique<UiFont>(dpi_, kShownTexts);
  RECT client;
  GetClientRect(window_, &client);
  auto px = [&](int at96) { return Scale(at96, dpi_); };
  const int margin = px(kMargin), gap = px(kGap), row = px(kRowHeight);
  MoveWindow(KindLabel, margin, margin, px(40), row, FALSE);
  MoveWindow(KindFilter, margin + px(40) + gap, margin, px(220), px(300), FALSE);
  MoveWindow(CountLabel, client.right - margin - px(240), margin, px(240), row, FALSE);
  const int buttonsTop = client.bottom - margin - row;
  MoveWindow(CloseButton, client.right - margin - px(90), buttonsTop, px(90), row, FALSE);
  MoveWindow(SaveButton, client.right - margin - 2 * px(90) - gap, buttonsTop, px(90), row, FALSE);
  const int listTop = margin + row + gap;
  MoveWindow(FindingList, margin, listTop, std::max(0L, client.right - 2 * margin),
             std::max(0, buttonsTop - gap - listTop), FALSE);
  for (HWND control : {KindLabel, KindFilter, CountLabel, FindingList, SaveButton, CloseButton}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CheckWindow::SetFindings(std::vector<check::Finding> findings) {
  findings_ = std::move(findings);
  table_ = check::FindingTable(findings_);
  sortColumn_ = -1;
  ascending_ = true;

  // すべて, then each kind that has findings; an item's data is its kind + 1 (0: all).
  SendMessageW(KindFilter, CB_RESETCONTENT, 0, 0);
  const std::wstring all = WithCount(u"すべて", findings_.size());
  SendMessageW(KindFilter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all.c_str()));
  SendMessageW(KindFilter, CB_SETITEMDATA, 0, 0);
  for (std::size_t k = 0; k < check::kKindCount; ++k) {
    const auto kind = static_cast<check::Kind>(k);
    const std::size_t count = check::CountOf(findings_, kind);
    if (count == 0) continue;
    const std::wstring item = WithCount(check::KindName(kind), count);
    const LRESULT at =
        SendMessageW(KindFilter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageW(KindFilter, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(k + 1));
  }
  SendMessageW(KindFilter, CB_SETCURSEL, 0, 0);
  Refill();
  // Each column as wide as its widest cell, and never narrower than its title.
  for (int c = 0; c < static_cast<int>(table_.front().size()); ++c) {
    ListView_SetColumnWidth(FindingList, c, LVSCW_AUTOSIZE);
    const std::wstring title = Wide(table_.front()[static_cast<std::size_t>(c)]);
    const int least = ListView_GetStringWidth(FindingList, title.c_str()) + Scale(20, dpi_);
    if (ListView_GetColumnWidth(FindingList, c) < least) {
      ListView_SetColumnWidth(FindingList, c, least);
    }
  }
}

void CheckWindow::Refill() {
  const LRESULT selected = SendMessageW(KindFilter, CB_GETCURSEL, 0, 0);
  const LRESULT data = selected == CB_ERR ? 0
                                          : SendMessageW(KindFilter, CB_GETITEMDATA,
                                                         static_cast<WPARAM>(selected), 0);
  shown_.clear();
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    if (data == 0 ||
        static_cast<std::size_t>(data - 1) == static_cast<std::size_t>(findings_[i].kind))
      shown_.push_back(i);
  }
  if (sortColumn_ >= 0) {
    const int column = sortColumn_;
    std::stable_sort(shown_.begin(), shown_.end(), [&](std::size_t a, std::size_t b) {
      const std::u16string& x = table_[a + 1][column];
      const std::u16string& y = table_[b + 1][column];
      return ascending_ ? Less(x, y, column) : Less(y, x, column);
    });
  }

  SendMessageW(FindingList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FindingList);
  for (std::size_t r = 0; r < shown_.size(); ++r) {
    const check::Row& cells = table_[shown_[r] + 1];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      std::wstring text = Wide(cells[c]);
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = text.data();
      if (c == 0) {
        ListView_InsertItem(FindingList, &item);
      } else {
        ListView_SetItem(FindingList, &item);
      }
    }
  }
  SendMessageW(FindingList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FindingList, nullptr, TRUE);

  // The header's arrow on the sorted column.
  HWND header = ListView_GetHeader(FindingList);
  for (int c = 0; c < Header_GetItemCount(header); ++c) {
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, c, &item);
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == sortColumn_) item.fmt |= ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
    Header_SetItem(header, c, &item);
  }

  const std::wstring count =
      findings_.empty() ? std::wstring(L"確認が必要な票はありません")
                        : Wide(ToDecimal(static_cast<std::int64_t>(shown_.size()))) + L" / " +
                              Wide(ToDecimal(static_cast<std::int64_t>(findings_.size()))) + L" 件";
  SetWindowTextW(CountLabel, count.c_str());
  EnableWindow(SaveButton, !shown_.empty());
}

void CheckWindow::ColumnClicked(int column) {
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  Refill();
}

void CheckWindow::Show() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
}

void CheckWindow::Save() {
  const std::optional<SaveChoice> choice =
      dialogs_.SaveFile(window_, lastSaved_, kReportFilters, 0);
  if (!choice) return;
  lastSaved_ = choice->file;
  std::vector<check::Finding> shown;
  for (std::size_t index : shown_) shown.push_back(findings_[index]);
  FileResult why;
  if (std::unique_ptr<TextWriter> writer = files_.CreateTextFile(choice->file, why)) {
    check::WriteTsv(check::FindingTable(shown), *writer);
    why = writer->Commit();
    if (why) return;
  }
  dialogs_.Message(
      window_, u"検票の表を書き込めません\nファイル: " + choice->file + messages::ReasonLine(why));
}

bool CheckWindow::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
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
          if (HIWORD(w) == CBN_SELCHANGE) Refill();
          return 0;
        case kSave:
          if (HIWORD(w) == BN_CLICKED) Save();
          return 0;
        case kClose:
        case IDCANCEL:  // Escape
          ShowWindow(window_, SW_HIDE);
          return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(l);
      if (header->hwndFrom == FindingList && header->code == LVN_COLUMNCLICK) {
        ColumnClicked(reinterpret_cast<const NMLISTVIEW*>(l)->iSubItem);
        return 0;
      }
      break;
    }
    case WM_SIZE:
      if (FindingList != nullptr) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      const SIZE least =
          FrameSize(Scale(kMinWidth, dpi_), Scale(kMinHeight, dpi_), kStyle, 0, false, dpi_);
      limits->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(w);
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // kept for the next 検票
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
