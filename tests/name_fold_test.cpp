// How written names are folded before they are compared with the entrants' names.

#include "names/name_fold.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace kelvora {
namespace {

using testing::U;
using testing::Utf8;

struct FoldCase {
  const char* written;
  const char* folded;
};

TEST(NameFold, FoldsOrdinarySlipsToOneForm) {
  const FoldCase cases[] = {
      {"ＡＢＣ", "abc"},  // full-width ASCII, then lower case
      {"Ｅｍｍａ　Ｗａｔｓｏｎ", "emmawatson"},
      {"Ａ１！？＠", "a1!?@"},
      {"Emma", "emma"},
      {"〜～~", "~~~"},                 // wave dash and full-width tilde
      {"春野　さくら ", "春野さくら"},  // both spaces go
      {" \u3000 ", ""},
      {"ｱｲﾘｽ", "アイリス"},          // half-width katakana
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", "ガギグゲゴ"},  // with the voiced mark joined
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
      {"ﾊﾞﾋﾞﾌﾞ", "バビブ"},
      {"ｳﾞ", "ヴ"},
      {"ﾜﾞｦﾞ", "ヷヺ"},
      {"ｱﾞ", "ア゛"},  // a mark that joins nothing becomes a full-width mark
      {"ｻﾟ", "サ゜"},
      {"ﾊﾞﾟ", "バ゜"},  // one mark joins, the next stays
      {"ﾞﾟ", "゛゜"},
      {"ｰ･｡｢｣､", "ー・。「」、"},
      {"ガ", "ガ"},          // full-width kana stay
      {"さくら", "さくら"},  // hiragana is not katakana
      {"Ｒｉｎ＠作品", "rin@作品"},
      {"ｶ\xef\xbe\x9e", "ガ"},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(Utf8(FoldName(U(c.written))), c.folded) << c.written;
  }
}

TEST(NameFold, KeepsDifferentFullWidthNamesApart) {
  EXPECT_NE(FoldName(U("カ")), FoldName(U("ガ")));
  EXPECT_NE(FoldName(U("ハ")), FoldName(U("パ")));
  EXPECT_NE(FoldName(U("ユキ")), FoldName(U("ゆき")));
  EXPECT_EQ(FoldName(U("ﾕｷ")), FoldName(U("ユキ")));
}

TEST(NameFold, SurrogatePairsPassUnchanged) {
  const std::u16string name = u"\U0001F600ｱ";
  EXPECT_EQ(FoldName(name), u"\U0001F600ア");
}

}  // namespace
}  // namespace kelvora
