/*
 * Builds a synthetic poll in memory piece by piece and writes it under one folder: first each log,
 * then the control file, then the skeleton if bodies carry votes. One list of keys names the log
 * files, fills the key line and prefixes the votes, which keeps the three consistent. A single
 * fixed-seed generator feeds the logs and then the votes, so an added, removed or reordered draw
 * changes everything generated after it.
 */
#include "poll_generator.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace kelvora::bench {
namespace {

// A small fixed generator, so the files do not depend on the standard library's distributions.
class Random {
 public:
  // The seed must not be zero: shifts and exclusive ors would keep a zero state at zero for ever.
  explicit Random(std::uint64_t seed = 0x2004010912345678ULL) : state_(seed) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1; n must not be zero.
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

std::string Sjis(const char* utf8) {
  return kelvora::EncodeCp932(kelvora::FromUtf8(utf8));
}

// Distinct keys of 1 to 20 characters: letters and digits, and in about one key in ten a kana
// or kanji among them (never " " or "-", which would cut the key line or the vote).
std::vector<std::u16string> RandomLengthKeys(long count) {
  const std::u16string letters = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::u16string wide = u"あいうえおかきくけこスレッド板番号春夏秋冬壱弐参";
  // A generator of its own, so that drawing keys does not shift the draws WritePoll makes for
  // posts and votes.
  Random random(0x1999123123595900ULL);
  std::set<std::u16string> seen;
  std::vector<std::u16string> keys;
  while (static_cast<long>(keys.size()) < count) {
    const bool mixed = random.Below(10) == 0;
    std::u16string key;
    // The length is drawn once, in the loop's initializer, and is 1 to 20 characters.
    for (std::uint64_t n = 1 + random.Below(20); key.size() < n;) {
      key += mixed && random.Below(3) == 0 ? wide[random.Below(wide.size())]
                                           : letters[random.Below(letters.size())];
    }
    // A repeated key is dropped and the outer loop draws another, so the result holds distinct
    // keys in the order drawn, not in the set's order.
    if (seen.insert(key).second) keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> Keys(const PollShape& shape) {
  std::vector<std::string> keys;
  if (shape.keys == PollShape::Keys::kRandomLength) {
    for (const std::u16string& key : RandomLengthKeys(shape.logs)) keys.push_back(EncodeCp932(key));
    return keys;
  }
  for (long log = 0; log < shape.logs; ++log) {
    // For the third log (log = 2) this gives 1070000002 with consecutive keys and 1073007200
    // otherwise.
    keys.push_back(std::to_string(
        shape.keys == PollShape::Keys::kConsecutive ? 1070000000 + log : 1073000000 + log * 3600));
  }
  return keys;
}

}  // namespace

void WritePoll(const std::filesystem::path& dir, const PollShape& shape) {
  std::filesystem::create_directories(dir / "logs");
  Random random;

  const std::string name = Sjis("名無しさん"), deleted = Sjis("あぼーん");
  const std::string weekday = Sjis("(金)"), body = Sjis("本文です <br> 投票");
  const char* hex = "0123456789abcdef";
  const std::vector<std::string> keys = Keys(shape);
  std::string keyLine;
  for (long log = 0; log < shape.logs; ++log) {
    const std::string& key = keys[log];
    keyLine += (log ? " " : "") + key;
    std::string text;
    for (long i = 0; i < shape.lines; ++i) {
      // One roll settles several traits of the post: below 10 it is deleted, 10 to 14 it has no
      // clock, and below 850 its body names a character if voteBodies is set. Posts without a
      // clock can thus still carry a vote.
      std::uint64_t roll = random.Below(1000);
      if (roll < 10) {
        text += deleted + "<>" + deleted + "<>" + deleted + "<>" + deleted + "<>\r\n";
        continue;
      }
      long second = (i * 86400 / shape.lines + static_cast<long>(random.Below(60))) % 86400;
      char clock[24];
      std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", second / 3600, second / 60 % 60,
                    second % 60);
      std::string id;
      if (shape.voteBodies) {
        // Ten in eleven voters post once; the pool makes the others post again.
        std::uint64_t voter =
            random.Below(static_cast<std::uint64_t>(shape.logs * shape.lines) * 10 / 11 + 1);
        // Writes the voter's number as ten hex digits, lowest first and padded with zeros: voter
        // 26 becomes "a100000000". The same voter therefore gets the same ID in every log.
        for (int k = 0; k < 10; ++k, voter /= 16) id += hex[voter % 16];
      } else {
        for (int k = 0; k < 10; ++k) id += hex[random.Below(16)];
      }
      std::string vote;
      if (shape.voteBodies && roll < 850) {
        vote = " &lt;&lt;chara" + std::to_string(random.Below(shape.characters)) + "&gt;&gt; <br> ";
      }
      std::string time = roll < 15 ? "" : std::string(" ") + clock;
      if (shape.centiseconds && !time.empty()) {
        // The buffer can be reused because time already holds its own copy of the clock.
        std::snprintf(clock, sizeof clock, ".%02d", static_cast<int>(random.Below(100)));
        time += clock;
      }
      text += name + "<>sage<>2004/01/09" + weekday + time + " ID:" + id + "<>" + vote + body +
              " " + std::to_string(i) + "<>\r\n";
    }
    // The key goes back to UTF-16 for the file name, and binary mode keeps the CR LF endings as
    // they are.
    std::ofstream(dir / "logs" / std::filesystem::path(DecodeCp932(key) + u".dat"),
                  std::ios::binary)
        << text;
  }

  std::string control =
      (dir / "logs").string() + "\r\n" + Sjis("合成データ 人気投票") + "\r\n" + keyLine + "\r\n";
  for (long c = 0; c < shape.characters; ++c) {
    control += Sjis("■キャラクター") + "chara" + std::to_string(c) + Sjis("　") + "\r\n";
    for (long v = 0; v < shape.votes; ++v) {
      // In key order the votes are shared out in equal runs: with 100 votes and 10 logs, votes 0
      // to 9 go to log 0 and 90 to 99 to log 9.
      long log = shape.votesInKeyOrder ? v * shape.logs / shape.votes
                                       : static_cast<long>(random.Below(shape.logs));
      // ~1 % past the end
      long index = static_cast<long>(random.Below(shape.lines + shape.lines / 100 + 1));
      control += keys[log] + "-" + std::to_string(index) + ", ";
      // Breaks the line after each full group and after the last vote: 45 votes at 20 a line give
      // lines of 20, 20 and 5.
      if (v % shape.votesPerLine == shape.votesPerLine - 1 || v + 1 == shape.votes) {
        control += "\r\n";
      }
    }
  }
  control += Sjis("以上") + "\r\n";
  std::ofstream(dir / "graphbase.txt", std::ios::binary) << control;
  if (shape.voteBodies) {
    std::string skeleton =
        (dir / "logs").string() + "\r\n" + Sjis("合成データ 人気投票") + "\r\n" + keyLine + "\r\n";
    for (long c = 0; c < shape.characters; ++c) {
      skeleton += Sjis("■キャラクター") + "chara" + std::to_string(c) + Sjis("　") + "\r\n";
    }
    skeleton += Sjis("以上") + "\r\n";
    std::ofstream(dir / "skeleton.txt", std::ios::binary) << skeleton;
  }
}

void WritePoll(const std::filesystem::path& dir, long logs, long lines, long characters,
               long votes) {
  PollShape shape;
  shape.logs = logs;
  shape.lines = lines;
  shape.characters = characters;
  shape.votes = votes;
  WritePoll(dir, shape);
}

}  // namespace kelvora::bench
