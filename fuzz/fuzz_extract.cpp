// Fuzzes the reading of posts and the finding of names: every line of the input is read as a
// post with the quick reading, which skips bodies that cannot hold an opener, and with the plain
// one, which prepares every body; both must find the same names, each name one line of text
// trimmed of spaces. Then the whole input, as a log, goes through an extraction, which must end
// in a generated file or a message, and the run must read that file without a fault of a vote.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "extract/extract.h"
#include "extract/post_reader.h"
#include "names/name_fold.h"
#include "platform/cp932.h"
#include "run/run.h"
#include "support/memory_text_files.h"

namespace {

class QuietWindow : public kelvora::WindowServices {
 public:
  void ClearStatus() override {}
  void PrintLine(std::u16string_view) override {}
  void ShowMessage(std::u16string_view) override {}
  bool AskOkCancel(std::u16string_view) override { return true; }
};

// The body (fourth field) of a line that has one, split as a person would.
std::optional<std::string_view> Body(std::string_view line, std::string_view& third) {
  std::size_t start = 0;
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = line.find("<>", start);
    if (at == std::string_view::npos) return std::nullopt;
    start = at + 2;
  }
  const std::size_t thirdEnd = line.find("<>", start);
  if (thirdEnd == std::string_view::npos) return std::nullopt;
  third = line.substr(start, thirdEnd - start);
  const std::string_view rest = line.substr(thirdEnd + 2);
  return rest.substr(0, rest.find("<>"));
}

void CheckNames(const std::vector<kelvora::extract::WrittenName>& names) {
  using kelvora::extract::NameForm;
  for (const auto& name : names) {
    if (name.text.find(u'\n') != std::u16string::npos) std::abort();
    if (!name.text.empty() &&
        (kelvora::IsNameSpace(name.text.front()) || kelvora::IsNameSpace(name.text.back()))) {
      std::abort();
    }
    if ((name.form == NameForm::kEmpty) != (name.text.empty() && name.form != NameForm::kBroken)) {
      std::abort();
    }
  }
}

void CompareReadings(const kelvora::extract::PostReader& reader, std::string_view line) {
  kelvora::extract::LineShape shape;
  const std::optional<kelvora::extract::Post> post = reader.Read(line, shape);
  std::string_view third;
  const std::optional<std::string_view> body = Body(line, third);
  std::vector<kelvora::extract::WrittenName> plain;
  if (body && kelvora::extract::PostReader::ReadThirdField(kelvora::DecodeCp932(third))) {
    int codes = 0;
    std::u16string code;
    plain = reader.Names(kelvora::DecodeCp932(*body), codes, code);
  }
  const std::size_t quick = post ? post->names.size() : 0;
  if (quick != plain.size()) std::abort();
  for (std::size_t i = 0; i < quick; ++i) {
    if (post->names[i].text != plain[i].text || post->names[i].form != plain[i].form) std::abort();
  }
  if (post) CheckNames(post->names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string log(reinterpret_cast<const char*>(data), size);
  static const kelvora::extract::PostReader angles(u"<<", u">>", u"");
  static const kelvora::extract::PostReader braces(u"{{", u"}}", u"\\[\\[[A-Z0-9-]+\\]\\]");
  for (std::size_t start = 0; start <= log.size();) {
    std::size_t end = log.find_first_of("\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string_view line = std::string_view(log).substr(start, end - start);
    CompareReadings(angles, line);
    CompareReadings(braces, line);
    start = end + 1;
  }

  kelvora::MemoryTextFiles files;
  files.Put(u"skeleton.txt", kelvora::EncodeCp932(u"logs\r\n題\r\n1 1\r\n■キャラクター春野\r\n"
                                                  u"別名：はる、ﾊﾙ\r\n■キャラクターＡｂ\r\n"
                                                  u"■キャラクターab　\r\n以上\r\n"));
  files.Put(u"logs/1.dat", log);
  kelvora::extract::ExtractOptions options;
  options.skeletonPath = u"skeleton.txt";
  options.outputPath = u"out.txt";
  options.perPost = 2;
  options.threads = 1;
  QuietWindow window;
  const kelvora::extract::ExtractSummary summary =
      kelvora::extract::Extract(options, window, files);
  if (summary.outcome != kelvora::RunOutcome::kFinished) {
    if (files.Get(u"out.txt")) std::abort();  // a stop writes nothing
    return 0;
  }
  kelvora::RunOptions run;
  run.threads = 1;
  if (kelvora::Run(u"out.txt", u"table.txt", window, files, run).outcome !=
      kelvora::RunOutcome::kFinished) {
    std::abort();
  }
  return 0;
}
