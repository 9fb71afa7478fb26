/*
 * Gives each result kind and each flag the Japanese word shown to staff.
 */
#include "extract/extract_kinds.h"

namespace kelvora::extract {

std::u16string_view KindName(Kind kind) {
  // Indexed by the enum's value, so the words must keep the order of Kind: kDate is 2 and finds
  // the third word, "日付".
  static constexpr std::array<std::u16string_view, kKindCount> kNames = {
      u"数えた",   u"置き換え", u"日付",       u"時刻なし",   u"開始前",   u"締切後",
      u"ID非表示", u"IDなし",   u"コードなし", u"コード重複", u"票なし",   u"多すぎ",
      u"再投票",   u"名簿外",   u"曖昧",       u"空の票",     u"壊れた票", u"表記ゆれ"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::u16string_view FlagName(Flag flag) {
  switch (flag) {
    case kAliasFlag:
      return u"別名";
    case kFoldedFlag:
      return u"表記ゆれ";
    case kRoundingFlag:
      return u"丸め注意";
    case kClockFormFlag:
      break;
  }
  return u"時刻の形式注意";
}

}  // namespace kelvora::extract
