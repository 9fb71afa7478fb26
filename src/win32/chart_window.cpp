#include "win32/chart_window.h"

#include <commctrl.h>

#include <cwctype>

#include "chart/chart_files.h"
#include "chart/ranking.h"
#include "chart/svg_writer.h"
#include "chart/table_messages.h"
#include "chart_gdiplus/gdiplus_png.h"
#include "platform/decimal_text.h"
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
constexpr int kSavedWidth = 1200;
constexpr int kSavedHeight = 800;
constexpr std::size_t kDefaultTop = 10;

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

// The save dialog's types: PNG first, preselected.
constexpr FileFilter kPictureFilters[] = {
    {u"PNG 画像 (*.png)", u"*.png"},
    {u"SVG 画像 (*.svg)", u"*.svg"},
};
constexpr std::size_t kSvgFilter = 1;

constexpr wchar_t kShownTexts[] = L"画像を保存…コピー順位をコピー上位の人数0123456789";

// Sizes in pixels at 96 DPI.
constexpr int kMargin = 8, kGap = 6, kRowHeight = 26;
constexpr int kClientWidth = 980, kClientHeight = 600;
constexpr int kMinWidth = 720, kMinHeight = 360;  // the chart keeps 480 × 320
constexpr int kListWidth = 220;

bool EndsWith(std::u16string_view file, std::u16string_view ending) {
  if (file.size() < ending.size()) return false;
  const std::u16string_view tail = file.substr(file.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::towlower(tail[i]) != std::towlower(ending[i])) return false;
  }
  return true;
}

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD exStyle,
           ControlId id) {
  return CreateChild(parent, type, text, style, exStyle, id);
}

}  // namespace

ChartWindow::ChartWindow(HWND owner, Dialogs& dialogs, ChartFiles& files)
    : dialogs_(dialogs), files_(files) {
  INITCOMMONCONTROLSEX controls = {sizeof controls,
                                   ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kClass, Procedure);
  CreateWindowExW(0, kClass, L"グラフ", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, owner, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  CreateControls();
  const SIZE frame =
      FrameSize(Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle, 0, false, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

ChartWindow::~ChartWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void ChartWindow::CreateControls() {
  constexpr DWORD kTab = WS_TABSTOP;
  SaveButton = Child(window_, L"BUTTON", L"画像を保存…", kTab | BS_PUSHBUTTON, 0, kSave);
  CopyButton = Child(window_, L"BUTTON", L"コピー", kTab | BS_PUSHBUTTON, 0, kCopy);
  CopyRankingButton =
      Child(window_, L"BUTTON", L"順位をコピー", kTab | BS_PUSHBUTTON, 0, kCopyRanking);
  TopLabel = Child(window_, L"STATIC", L"上位の人数", SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, 0,
                   kTopLabel);
  TopCount = Child(window_, L"EDIT", L"", kTab | ES_NUMBER | ES_RIGHT, WS_EX_CLIENTEDGE, kTopCount);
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

void ChartWindow::Layout() {
  auto font = std::make_unique<UiFont>(dpi_, kShownTexts);
  RECT client;
  GetClientRect(window_, &client);
  auto px = [&](int at96) { return Scale(at96, dpi_); };
  const int margin = px(kMargin), gap = px(kGap), row = px(kRowHeight);
  int x = margin;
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
  const int height = std::max(0, static_cast<int>(client.bottom) - top - margin);
  MoveWindow(view_.Handle(), margin, top,
             std::max(0, static_cast<int>(client.right) - 2 * margin - gap - list), height, FALSE);
  MoveWindow(Characters, client.right - margin - list, top, list, height, FALSE);
  ListView_SetColumnWidth(Characters, 0, list - GetSystemMetrics(SM_CXVSCROLL) - px(4));
  for (HWND control : {SaveButton, CopyButton, CopyRankingButton, TopLabel, TopCount, Characters}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
  }
  font_ = std::move(font);  // the old font is released only once no control uses it
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ChartWindow::SetTable(ChartTable table, std::u16string suggestedFile) {
  table_ = std::move(table);
  suggestedFile_ = std::move(suggestedFile);
  SetWindowTextW(window_, (L"グラフ - " + Wide(table_.title)).c_str());
  updating_ = true;
  ListView_DeleteAllItems(Characters);
  int row = 0;
  for (const RankedCharacter& entry : Rank(table_)) {
    std::wstring text = Wide(ToDecimal(entry.rank) + u"位 " + table_.names[entry.character] +
                             u" (" + ToDecimal(entry.votes) + u"票)");
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row++;
    item.pszText = text.data();
    item.lParam = static_cast<LPARAM>(entry.character);
    ListView_InsertItem(Characters, &item);
  }
  const int count = static_cast<int>(table_.names.size());
  SendMessageW(TopArrows, UDM_SETRANGE32, count == 0 ? 0 : 1, count);
  SendMessageW(TopArrows, UDM_SETPOS32, 0, std::min<int>(count, kDefaultTop));
  updating_ = false;
  TopChanged();
}

void ChartWindow::TopChanged() {
  const int top = static_cast<int>(Top());
  updating_ = true;
  for (int row = 0; row < ListView_GetItemCount(Characters); ++row) {
    ListView_SetCheckState(Characters, row, row < top);
  }
  updating_ = false;
  Redraw();
}

void ChartWindow::CheckChanged() {
  int ticked = 0;
  bool topOnly = true;
  for (int row = 0; row < ListView_GetItemCount(Characters); ++row) {
    const bool checked = ListView_GetCheckState(Characters, row) != 0;
    if (checked && row != ticked) topOnly = false;
    if (checked) ++ticked;
  }
  if (topOnly && ticked > 0) {
    updating_ = true;
    SendMessageW(TopArrows, UDM_SETPOS32, 0, ticked);
    updating_ = false;
  }
  Redraw();
}

void ChartWindow::Show() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
}

// The count in the box, kept within 1 … the number of characters.
std::size_t ChartWindow::Top() const {
  const std::size_t count = table_.names.size();
  wchar_t text[16] = {};
  GetWindowTextW(TopCount, text, 16);
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, 10);
  if (end == text || value < 1) return std::min<std::size_t>(1, count);
  return std::min(static_cast<std::size_t>(value), count);
}

ChartOptions ChartWindow::SavedOptions() const {
  ChartOptions options;
  options.width = kSavedWidth;
  options.height = kSavedHeight;
  std::vector<std::size_t> chosen;
  for (int row = 0; row < ListView_GetItemCount(Characters); ++row) {
    if (ListView_GetCheckState(Characters, row) == 0) continue;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ListView_GetItem(Characters, &item);
    chosen.push_back(static_cast<std::size_t>(item.lParam));
  }
  options.characters = std::move(chosen);
  return options;
}

void ChartWindow::Redraw() {
  view_.SetChart(&table_, SavedOptions());
}

void ChartWindow::Save() {
  std::optional<SaveChoice> choice = dialogs_.SaveFile(window_, suggestedFile_, kPictureFilters, 0);
  if (!choice) return;
  const bool svg = choice->filter == kSvgFilter;
  std::u16string file = choice->file;
  const std::u16string_view ending = svg ? u".svg" : u".png";
  if (!EndsWith(file, ending)) file += ending;
  suggestedFile_ = file;

  const DisplayList list = LayoutChart(table_, SavedOptions()).display;
  const std::optional<std::string> bytes = svg ? WriteSvg(list) : EncodePng(*RenderChart(list));
  FileResult written;
  if (bytes) written = files_.Replace(file, *bytes);
  if (!bytes || !written) dialogs_.Message(window_, messages::CannotWriteChart(file, written));
}

void ChartWindow::CopyImage() {
  std::unique_ptr<Gdiplus::Bitmap> picture =
      RenderChart(LayoutChart(table_, SavedOptions()).display);
  CopyPicture(window_, *picture);
}

void ChartWindow::CopyRanking() {
  std::wstring text;
  for (const std::u16string& line : RankingLines(table_)) text += Wide(line) + L"\r\n";
  CopyText(window_, text);
}

bool ChartWindow::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
    return false;
  if (message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetFocus() != TopCount) {
    if (message.wParam == 'S') return Save(), true;
    if (message.wParam == 'C') return CopyImage(), true;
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
          if (HIWORD(w) == BN_CLICKED) Save();
          return 0;
        case kCopy:
          if (HIWORD(w) == BN_CLICKED) CopyImage();
          return 0;
        case kCopyRanking:
          if (HIWORD(w) == BN_CLICKED) CopyRanking();
          return 0;
        case kTopCount:
          if (HIWORD(w) == EN_CHANGE && !updating_) TopChanged();
          // Leaving the box, it shows the count in use (a number past the table is cut down).
          if (HIWORD(w) == EN_KILLFOCUS && !table_.names.empty()) {
            SendMessageW(TopArrows, UDM_SETPOS32, 0, static_cast<LPARAM>(Top()));
          }
          return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(l);
      // A tick set or taken: the state image of an item changed.
      if (change->hdr.hwndFrom == Characters && change->hdr.code == LVN_ITEMCHANGED &&
          (change->uChanged & LVIF_STATE) != 0 &&
          ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0 && !updating_) {
        CheckChanged();
      }
      break;
    }
    case WM_SIZE:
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
      dpi_ = HIWORD(w);
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // kept for the next グラフ
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kelvora::win32
