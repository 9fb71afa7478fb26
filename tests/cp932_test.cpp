/*
 * Checks conversions between code page 932, UTF-8 and UTF-16 in three ways: tables of fixed pairs,
 * round trips over whole ranges of input and, off Windows, comparison with iconv as the reference.
 * Decoding is expected to put U+FFFD for a byte it cannot read and go on at the next byte, while
 * encoding puts "?". Path names follow another rule: their bytes must come back unchanged even
 * when they are not valid UTF-8. The tests share no state.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>

#include "platform/utf8.h"

namespace kelvora {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DecodeCase; without it a failing case is printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesAsWindowsCodePage932) {
  EXPECT_EQ(DecodeCp932(GetParam().bytes), GetParam().text);
}

// A lead byte with no valid trail byte costs one U+FFFD and nothing more: 82 3C 3E gives U+FFFD,
// "<", ">", so a "<>" after a broken character survives. The NUL case passes a length of 3 because
// a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "abc<>12:34", u"abc<>12:34"},
                      DecodeCase{"BackslashIsBackslash", "C:\\logs", u"C:\\logs"},
                      DecodeCase{"WaveDashIsFullwidthTilde", "\x81\x60", u"\uFF5E"},
                      DecodeCase{"Kana", "\x82\xA0\x83\x4C", u"あキ"},
                      DecodeCase{"HalfwidthKana", "\xB1", u"\uFF71"},
                      DecodeCase{"IdeographicSpace", "\x81\x40", u"　"},
                      DecodeCase{"NecSpecial", "\x87\x40", u"①"},
                      DecodeCase{"Deleted", "\x8D\xED\x8F\x9C", u"削除"},
                      DecodeCase{"LeadThenAsciiGoesOnAtNextByte", "\x82<>", u"\uFFFD<>"},
                      DecodeCase{"LoneLeadAtEnd", "a\x82", u"a\uFFFD"},
                      DecodeCase{"InvalidTrailByte",
                                 "\x81\x7F"
                                 "b",
                                 u"\uFFFD\u007Fb"},
                      DecodeCase{"NeverALeadByte", "\xA0x", u"\uFFFDx"},
                      DecodeCase{"NulKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  std::u16string text;
  std::string bytes;
};
void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.name;
}

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, EncodesAndMarksWhatCannotBeWritten) {
  EXPECT_EQ(EncodeCp932(GetParam().text), GetParam().bytes);
}

// What has no code becomes one "?" per character, not per UTF-16 unit: U+1F600 takes two units but
// "x?y" has a single mark. U+FFFD has no code either, so a byte lost in decoding comes back as
// "?".
INSTANTIATE_TEST_SUITE_P(Cases, EncodeTest,
                         ::testing::Values(EncodeCase{"Ascii", u"0:00\t12", "0:00\t12"},
                                           EncodeCase{"Japanese", u"春野さくら",
                                                      "\x8F\x74\x96\xEC\x82\xB3\x82\xAD\x82\xE7"},
                                           EncodeCase{"FullwidthTilde", u"\uFF5E", "\x81\x60"},
                                           EncodeCase{"NotInCodePage", u"a\u00E9b", "a?b"},
                                           EncodeCase{"Replacement", u"\uFFFD", "?"},
                                           EncodeCase{"SurrogatePairIsOneCharacter",
                                                      u"x\U0001F600y", "x?y"},
                                           EncodeCase{"LoneSurrogate", u"x\xD800", "x?"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, EveryDecodedCharacterEncodesBackToItsBytes) {
  // Over all one- and two-byte sequences: what decodes to a real character must encode to a
  // sequence that decodes to the same character (code page 932 has duplicate codes).
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string text = DecodeCp932(bytes);
      // U+FFFD encodes to "?", so such a pair could not come back as the same text.
      if (text.find(u'\uFFFD') != std::u16string::npos) continue;
      // Text is compared, not bytes: 81 E0 and 87 90 both decode to "≒", and the encoder can
      // return just one of them.
      ASSERT_EQ(DecodeCp932(EncodeCp932(text)), text) << lead << " " << trail;
    }
  }
}

#ifndef _WIN32
// The reference: iconv itself, one character at a time, a bad byte giving U+FFFD.
std::u16string IconvDecode(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    bool done = false;
    for (std::size_t length = 1; length <= 2 && i + length <= bytes.size() && !done; ++length) {
      char16_t unit = 0;
      char* in = const_cast<char*>(bytes.data() + i);
      std::size_t inLeft = length, outLeft = 2;
      char* outPtr = reinterpret_cast<char*>(&unit);
      // Puts the converter back in its initial state, so nothing of the previous attempt, such as
      // a lone lead byte, carries over.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
      if (r != static_cast<std::size_t>(-1) && inLeft == 0 && outLeft == 0) {
        out += unit;
        i += length;
        done = true;
      } else if (errno != EINVAL) {
        // EINVAL means the input ends inside a character, so a second byte is worth trying; after
        // another error a longer try is pointless.
        break;
      }
    }
    if (!done) {
      out += u'\uFFFD';
      // Skips one byte, not two: the byte after a bad lead byte may be a character itself.
      ++i;
    }
  }
  iconv_close(cd);
  return out;
}

TEST(Cp932, DecodesEveryByteSequenceAsIconvDoes) {
  // Every pair of bytes, alone and behind ASCII of every length of the fast path's chunks.
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(DecodeCp932(pair), IconvDecode(pair)) << lead << " " << trail;
      // Trail bytes 0, 37, 74 and so on to 222 get the longer strings: seven for each lead byte,
      // with 17 prefixes each.
      if (trail % 37 == 0) {
        for (std::size_t prefix = 0; prefix < 17; ++prefix) {
          std::string bytes = std::string(prefix, 'a') + pair + "<>" + pair + "0123456789";
          ASSERT_EQ(DecodeCp932(bytes), IconvDecode(bytes)) << lead << " " << trail;
        }
      }
    }
  }
}

TEST(Cp932, EncodesEveryUnitAsIconvDoes) {
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  for (int u = 1; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    char16_t unit = static_cast<char16_t>(u);
    char bytes[4];
    char* in = reinterpret_cast<char*>(&unit);
    char* out = bytes;
    std::size_t inLeft = 2, outLeft = sizeof bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    std::string expected = ok ? std::string(bytes, out) : "?";
    ASSERT_EQ(EncodeCp932(std::u16string(1, unit)), expected) << u;
  }
  iconv_close(cd);
}

#endif  // !_WIN32

// Lone bytes that code page 932 leaves open: glibc's iconv takes none of them; Windows maps each
// to a character of its own; wine, which runs the Windows build here, takes only 0x80. Each
// platform keeps its converter's answer.
TEST(Cp932, LoneBytesWhereThePlatformsDiffer) {
#ifdef _WIN32
  // Wine's ntdll.dll exports wine_get_version and that of Windows does not, which tells the two
  // apart at run time.
  const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  const std::u16string expected =
      wine ? u"\u0080\uFFFD\uFFFD\uFFFD\uFFFD" : u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3";
#else
  const std::u16string expected = u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD";
#endif
  EXPECT_EQ(DecodeCp932("\x80\xA0\xFD\xFE\xFF"), expected);
}

// Lines of every length up to past two blocks of 64, ASCII, and with one high byte at each
// place in turn: the blocks, the 16-byte steps and the bytes after them all look.
TEST(Cp932, AsciiOnlyWhereNoByteHasItsHighBit) {
  for (std::size_t size = 0; size <= 150; ++size) {
    std::string bytes(size, 'a');
    EXPECT_TRUE(IsAsciiOnly(bytes)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      bytes[at] = '\x80';
      EXPECT_FALSE(IsAsciiOnly(bytes)) << size << " " << at;
      // 7F is the highest byte without the high bit, so this catches a bound set one too low.
      bytes[at] = '\x7f';
      EXPECT_TRUE(IsAsciiOnly(bytes)) << size << " " << at;
      bytes[at] = 'a';
    }
  }
}

// Each malformed byte gives its own U+FFFD, so C0 AF, an overlong form, gives two. The literal is
// split because \xFF followed directly by "b" would be read as one longer hex escape.
TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
  EXPECT_EQ(ToUtf8(u"キャラ\U0001F600"), "キャラ\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8("キャラ\xF0\x9F\x98\x80"), u"キャラ\U0001F600");
  EXPECT_EQ(FromUtf8("a\xFF"
                     "b\xC0\xAF"),
            u"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_EQ(ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

// A byte that is not part of valid UTF-8 is carried as the unit DC00 plus its value, E9 as U+DCE9,
// and turned back on the way out. The cases include a cut-off sequence, an encoded surrogate (ED
// A0 80) and an overlong form.
TEST(Utf8, PathBytesSurviveTheRoundTrip) {
  const std::string cases[] = {"plain.txt",
                               "表.txt",
                               "caf\xE9.txt",
                               "\xFF\xFE",
                               "\xE3\x81",
                               "\xED\xA0\x80",
                               "\xC0\xAF",
                               std::string("a\x80"
                                           "b")};
  for (const std::string& bytes : cases) {
    EXPECT_EQ(PathToBytes(PathFromBytes(bytes)), bytes) << bytes;
  }
  EXPECT_EQ(PathFromBytes("caf\xE9"), u"caf\xDCE9");
  EXPECT_EQ(PathFromBytes("表"), u"表");
  // A surrogate that stands for no byte names no file.
  EXPECT_EQ(PathToBytes(u"a\xD800"), std::nullopt);
  // DC10 would stand for byte 10, which is valid UTF-8 by itself and so needs no such unit.
  EXPECT_EQ(PathToBytes(u"a\xDC10"), std::nullopt);
  EXPECT_EQ(PathToBytes(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace kelvora
