/*
 * Builds the loader's messages as UTF-16 text, putting the file, the reason or the two version
 * numbers on lines of their own below the main sentence.
 */
#include "png/png_messages.h"

#include "platform/text_join.h"

namespace kelvora::messages {
namespace {

std::u16string Decimal(std::uint32_t value) {
  std::u16string text;
  // Digits come out lowest first, so each goes in front: 12 gives "2", then "12". Testing after
  // the first digit lets 0 give "0".
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

}  // namespace

std::u16string PngModuleNotFound() {
  return u"PNG を描くモジュールの場所がわかりません (実行ファイルの場所を読めません)";
}

std::u16string CannotLoadPngModule(std::u16string_view path, std::u16string_view why) {
  return Join({u"PNG を描くモジュールを読み込めません", u"\nファイル: ", path, u"\n理由: ", why});
}

std::u16string WrongPngModuleVersion(std::u16string_view path, std::uint32_t found,
                                     std::uint32_t needed) {
  return Join(
      {u"PNG を描くモジュールの版が kelvora-cli と合いません (インストールし直してください)",
       u"\nファイル: ", path, u"\nモジュールの版: ", Decimal(found), u"\n必要な版: ",
       Decimal(needed)});
}

}  // namespace kelvora::messages
