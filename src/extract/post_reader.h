#pragma once

// One thread-log line read as a vote may be: its date, clock and voter from the third field,
// and the names written in its body (the fourth field). A line with fewer than four fields, or
// whose third field does not begin with a date (deleted posts, "Over 1000 Thread", archive
// trailers), is no post. Only posts holding a marker are kept whole: most posts of a thread are
// talk, and their bodies are never decoded.
//
//   "名無し<>sage<>2026/01/18(日) 12:34:56.78 ID:AbCd1234●<>&lt;&lt;春野&gt;&gt;<>"
//   -> 2026/01/18, 12:34:56 (a fraction under .5), ID AbCd1234, names {春野}

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/name_finder.h"

namespace kelvora::extract {

enum class Voter : std::uint8_t {
  kId,      // "ID:" and an ID
  kHidden,  // "ID:???…"
  kNone,    // no "ID:", or nothing after it
};

struct Post {
  std::int32_t log = 0;       // the key's position on line 3
  std::int32_t index = 0;     // the line's zero-based index in its log
  std::int32_t date = 0;      // YYYYMMDD
  std::int32_t clock = -1;    // seconds since midnight, the fraction dropped; -1: no clock
  bool halfOrMore = false;    // the clock's fraction is .5 or more
  std::int32_t runTime = -1;  // the time the run reads for the line (-1: none)
  Voter voter = Voter::kNone;
  // As written after "ID:", a trailing "●" removed, in CP932: an ID of ASCII is held in place.
  std::string id;
  int codes = 0;        // vote codes found in the body
  std::u16string code;  // the first of them
  std::vector<WrittenName> names;
};

// What the format check of a log needs of every line.
struct LineShape {
  bool dated = false;        // the third field begins with a date
  bool post = false;         // ...and a fourth field follows
  bool datedFourth = false;  // the fourth field does (another board's raw format)
  bool deleted = false;      // the third field says the post was deleted
};

class PostReader {
 public:
  // `codePattern` (ECMAScript) may be empty: no codes. Throws std::regex_error when it is bad.
  PostReader(std::u16string_view open, std::u16string_view close, std::u16string_view codePattern);
  ~PostReader();
  PostReader(PostReader&&) noexcept;

  // The post the line is, when it holds a marker.
  std::optional<Post> Read(std::string_view line, LineShape& shape) const;

  // The parts of reading, for tests and fuzzing.
  struct Field3 {
    std::int32_t date = 0;
    std::int32_t clock = -1;
    bool halfOrMore = false;
    Voter voter = Voter::kNone;
    std::u16string id;
  };
  static std::optional<Field3> ReadThirdField(std::u16string_view field);
  // The names of a decoded body, after its code (if any) is taken out.
  std::vector<WrittenName> Names(std::u16string_view field, int& codes, std::u16string& code) const;

 private:
  // Whether the body's bytes may hold an opener once prepared.
  bool MayHoldOpener(std::string_view body) const;

  NameFinder finder_;
  std::vector<std::string> needles_;  // byte texts one of which a body with an opener holds
  struct Code;
  std::unique_ptr<Code> code_;
};

}  // namespace kelvora::extract
