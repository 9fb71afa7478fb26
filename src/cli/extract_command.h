#pragma once

// kelvora-cli's vote extraction: INPUT is a skeleton control file, and
//   --extract OUT              write the generated control file to OUT
//   --poll-date YYYY/MM/DD     the poll's date (default: the date most posts naming an entrant
//   have)
//   --open H:MM:SS, --close H:MM:SS, --per-post N, --markers OPEN,CLOSE, --code REGEX,
//   --revote first|superset, --extract-list FILE|-, --strict
// The summary goes to stderr; the list to stdout as UTF-8 for "-".

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "extract/extract_options.h"

namespace kelvora {

class TerminalServices;

struct ExtractRequest {
  bool asked = false;      // --extract was given
  std::string firstOther;  // the first extraction option given, for the usage error without it
  extract::ExtractOptions options;
};

// Takes the extraction's options out of `args`; with --extract also --poll-date. A problem
// with one of them is given back as the usage error's text.
std::optional<std::string> TakeExtractOptions(std::vector<std::string>& args,
                                              ExtractRequest& request);

// Extracts from `input` as asked; the exit status.
int RunExtract(ExtractRequest& request, std::u16string_view input, CliContext& context,
               TerminalServices& terminal);

}  // namespace kelvora
