#include "poll_generator.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace kelvora::bench {
namespace {

// A small fixed generator, so the files do not depend on the standard library's distributions.
class Random {
 public:
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_ = 0x2004010912345678ULL;
};

std::string Sjis(const char* utf8) {
  return kelvora::EncodeCp932(kelvora::FromUtf8(utf8));
}

}  // namespace

void WritePoll(const std::filesystem::path& dir, long logs, long lines, long characters, long votes,
               bool voteBodies) {
  std::filesystem::create_directories(dir / "logs");
  Random random;

  const std::string name = Sjis("名無しさん"), deleted = Sjis("あぼーん");
  const std::string weekday = Sjis("(金)"), body = Sjis("本文です <br> 投票");
  const char* hex = "0123456789abcdef";
  std::string keys;
  for (long log = 0; log < logs; ++log) {
    std::string key = std::to_string(1073000000 + log * 3600);
    keys += (log ? " " : "") + key;
    std::string text;
    for (long i = 0; i < lines; ++i) {
      std::uint64_t roll = random.Below(1000);
      if (roll < 10) {
        text += deleted + "<>" + deleted + "<>" + deleted + "<>" + deleted + "<>\r\n";
        continue;
      }
      long second = (i * 86400 / lines + static_cast<long>(random.Below(60))) % 86400;
      char clockText[16];
      std::snprintf(clockText, sizeof clockText, "%02ld:%02ld:%02ld", second / 3600,
                    second / 60 % 60, second % 60);
      std::string clock = clockText;
      std::string id;
      std::string voteText;
      if (voteBodies) {
        // Ten in eleven voters post once; the pool makes the others post again.
        std::uint64_t voter = random.Below(static_cast<std::uint64_t>(logs * lines) * 10 / 11 + 1);
        for (int k = 0; k < 10; ++k, voter /= 16) id += hex[voter % 16];
        char centiseconds[8];
        std::snprintf(centiseconds, sizeof centiseconds, ".%02d",
                      static_cast<int>(random.Below(100)));
        clock += std::string_view(centiseconds);
        if (roll < 850) {
          voteText = "&lt;&lt;chara" + std::to_string(random.Below(characters)) + "&gt;&gt; <br> ";
        }
      } else {
        for (int k = 0; k < 10; ++k) id += hex[random.Below(16)];
      }
      text += name + "<>sage<>2004/01/09" + weekday + (roll < 15 ? "" : std::string(" ") + clock) +
              " ID:" + id + "<>" + (voteBodies ? " " + voteText : std::string()) + body + " " +
              std::to_string(i) + "<>\r\n";
    }
    std::ofstream(dir / "logs" / (key + ".dat"), std::ios::binary) << text;
  }

  std::string control =
      (dir / "logs").string() + "\r\n" + Sjis("合成データ 人気投票") + "\r\n" + keys + "\r\n";
  for (long c = 0; c < characters; ++c) {
    control += Sjis("■キャラクター") + "chara" + std::to_string(c) + Sjis("　") + "\r\n";
    for (long v = 0; v < votes; ++v) {
      long log = static_cast<long>(random.Below(logs));
      long index = static_cast<long>(random.Below(lines + lines / 100 + 1));  // ~1 % past the end
      control += std::to_string(1073000000 + log * 3600) + "-" + std::to_string(index) + ", ";
      if (v % 20 == 19 || v + 1 == votes) control += "\r\n";
    }
  }
  control += Sjis("以上") + "\r\n";
  std::ofstream(dir / "graphbase.txt", std::ios::binary) << control;
  if (voteBodies) {
    std::string skeleton =
        (dir / "logs").string() + "\r\n" + Sjis("合成データ 人気投票") + "\r\n" + keys + "\r\n";
    for (long c = 0; c < characters; ++c) {
      skeleton += Sjis("■キャラクター") + "chara" + std::to_string(c) + Sjis("　") + "\r\n";
    }
    skeleton += Sjis("以上") + "\r\n";
    std::ofstream(dir / "skeleton.txt", std::ios::binary) << skeleton;
  }
}

}  // namespace kelvora::bench
