#pragma once

// The files kelvora-cli is asked to write, compared with one another before anything is
// written, so that no output silently takes another's place. Two outputs clash when they are
// one existing file (also through a link or a second name) or, for files that do not exist
// yet, would become one (TextFiles::SameTarget).

#include <optional>
#include <string>
#include <vector>

#include "platform/text_files.h"

namespace kelvora {

struct NamedOutput {
  std::string option;  // "--chart"
  std::u16string path;
};

// The usage error for the first two outputs that clash ("--chart and --ranking name the same
// file: x.svg"); nothing when none do. An output written to stdout ("-") is left out.
std::optional<std::string> OutputClash(const std::vector<NamedOutput>& outputs, TextFiles& files);

}  // namespace kelvora
