#pragma once

// The captions both windows show, with the same mnemonics ("&S": Alt+S, shown as 保存(S)), so
// that the Qt and the Win32 window answer the same keys. An "&&" is a plain "&".

#include <string_view>

namespace kelvora::captions {

// The main window's menu bar.
inline constexpr std::u16string_view kFileMenu = u"ファイル(&F)";
inline constexpr std::u16string_view kOpenTable = u"表を開く(&O)…";
inline constexpr std::u16string_view kExtract = u"票の抽出(&E)…";
inline constexpr std::u16string_view kViewMenu = u"表示(&V)";
inline constexpr std::u16string_view kChart = u"グラフ(&G)";
inline constexpr std::u16string_view kCheck = u"検票(&K)";
inline constexpr std::u16string_view kHelpMenu = u"ヘルプ(&H)";
inline constexpr std::u16string_view kAbout = u"バージョン情報(&A)";

// The chart window.
inline constexpr std::u16string_view kSavePicture = u"画像を保存(&S)…";
inline constexpr std::u16string_view kCopyPicture = u"コピー(&C)";
inline constexpr std::u16string_view kCopyRanking = u"順位をコピー(&R)";
inline constexpr std::u16string_view kTopCount = u"上位の人数(&N)";

// The 検票 window.
inline constexpr std::u16string_view kKind = u"種類(&K):";
inline constexpr std::u16string_view kSaveReport = u"保存(&S)…";
inline constexpr std::u16string_view kClose = u"閉じる";

// The extraction dialog (its boxes' captions are kExtractFieldCaptions).
inline constexpr std::u16string_view kBrowse = u"参照…";
inline constexpr std::u16string_view kRunExtraction = u"抽出(&X)";
inline constexpr std::u16string_view kSummary = u"結果:";

}  // namespace kelvora::captions
