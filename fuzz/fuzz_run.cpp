// Fuzzes a whole run on real files in a temporary folder, through the services the command line
// uses. The input is the control file, then optionally "\x00\x01" and the log of key "1", then
// optionally "\x00\x01" and the log of key "2"; the logs land in logs/ beside the control file.
// Whatever arrives: a finished run's table has 25 rows of one cell plus one per character and
// tallies that never decrease; a run that stops leaves the old table and no temporary file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_text_files.h"
#include "platform/utf8.h"
#include "run/run.h"

namespace {

namespace fs = std::filesystem;

class AnswerOk : public kelvora::WindowServices {
 public:
  void ClearStatus() override {}
  void PrintLine(std::u16string_view) override {}
  void ShowMessage(std::u16string_view) override {}
  bool AskOkCancel(std::u16string_view) override { return true; }
};

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "kelvora-fuzz-XXXXXX").string();
    fs::path made = ::mkdtemp(pattern.data());
    fs::create_directories(made / "logs");
    fs::current_path(made);  // the control file's folder line is read relative to this
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return made;
  }();
  return folder;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(bool condition) {
  if (!condition) std::abort();
}

// The table's frame and its tallies, as text: rows end in CR LF, cells are TAB-separated.
void CheckTable(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find("\r\n", start);
    Check(end != std::string::npos);
    std::vector<std::string> cells(1);
    for (std::size_t i = start; i < end; ++i) {
      if (table[i] == '\t') {
        cells.emplace_back();
      } else {
        cells.back() += table[i];
      }
    }
    rows.push_back(cells);
    start = end + 2;
  }
  Check(rows.size() == 25);
  Check(rows[0][0] == "Charactor");
  for (std::size_t h = 1; h < 25; ++h) {
    Check(rows[h].size() == rows[0].size());
    Check(rows[h][0] == std::to_string(h - 1) + ":00");
    for (std::size_t c = 1; c < rows[h].size(); ++c) {
      Check(std::stol(rows[h][c]) >= 0);
      if (h > 1) Check(std::stol(rows[h][c]) >= std::stol(rows[h - 1][c]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = Folder();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    std::size_t cut = i < 2 ? input.find(std::string_view("\x00\x01", 2)) : std::string_view::npos;
    parts[i] = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
  }
  Write(folder / "graphbase.txt", parts[0]);
  Write(folder / "logs" / "1.dat", parts[1]);
  Write(folder / "logs" / "2.dat", parts[2]);
  Write(folder / "goutput.txt", "OLD TABLE\r\n");
  const auto before = std::distance(fs::directory_iterator(folder), {});

  kelvora::PosixTextFiles files;
  AnswerOk window;
  const kelvora::RunOutcome outcome =
      kelvora::Run(kelvora::FromUtf8((folder / "graphbase.txt").string()),
                   kelvora::FromUtf8((folder / "goutput.txt").string()), window, files)
          .outcome;
  Check(std::distance(fs::directory_iterator(folder), {}) == before);
  const std::string table = Read(folder / "goutput.txt");
  if (outcome == kelvora::RunOutcome::kFinished) {
    CheckTable(table);
  } else {
    Check(table == "OLD TABLE\r\n");
  }
  return 0;
}
