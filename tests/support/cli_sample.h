#pragma once

// What a run of kelvora-cli gave, and on POSIX the real executable run on a fresh copy of the
// bundled sample (examples/ without its table), with stdin from /dev/null.

#include <string>

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "support/temp_dir.h"
#endif

namespace kelvora::testing {

struct CliRun {
  int status;  // the exit status; -1 when the process ended by a signal
  std::string out;
  std::string err;
};

#ifndef _WIN32
struct Sample {
  Sample() {
    std::filesystem::copy(KELVORA_EXAMPLES_DIR, dir.path() / "sample",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir.path() / "sample" / "goutput.txt");
  }

  // `args` are shell words; `setup` runs in the same shell first (a ulimit, a trap).
  CliRun Cli(const std::string& args, const std::string& setup = "") const {
    std::string command = "cd '" + dir / "sample" + "' && " + setup + " '" + KELVORA_CLI_PATH +
                          "' " + args + " </dev/null >'" + dir / "out" + "' 2>'" + dir / "err" +
                          "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out"), dir.Read("err")};
  }
  std::filesystem::path operator/(const std::string& name) const {
    return dir.path() / "sample" / name;
  }
  std::string Read(const std::string& name) const { return dir.Read("sample/" + name); }
  std::string Table() const { return Read("goutput.txt"); }
  std::string Folder() const { return (dir.path() / "sample").string(); }
  std::size_t Files() const {
    return std::distance(std::filesystem::directory_iterator(dir.path() / "sample"), {});
  }

  TempDir dir;
};

// `text` with every "{dir}" written as the sample's folder, the current folder of its runs.
inline std::string InSample(std::string text, const Sample& sample) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
    text.replace(at, 5, sample.Folder());
  }
  return text;
}
#endif

}  // namespace kelvora::testing
