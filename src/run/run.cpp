#include "run/run.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>

#include "logs/cres.h"
#include "run/control_batches.h"
#include "run/control_file.h"
#include "run/key_index.h"
#include "run/messages.h"
#include "run/parallel_for.h"
#include "run/run_line_scan.h"
#include "run/table.h"
#include "run/tally.h"

namespace kelvora {
namespace {

// Below these, starting threads costs more than it saves.
constexpr std::size_t kLogsPerThread = 4;
constexpr std::size_t kVotesPerThread = 1 << 16;
// Past this many, threads reading logs slow the reading of the control file, which is the
// longest part, more than they speed up the logs: they share the memory's bandwidth (measured
// with bench/run.sh: a large poll takes 47-52 ms on 4 CPUs, 60-63 on 8, 69-74 on 15).
constexpr std::size_t kMaxThreads = 4;

struct RunFiles {
  std::unique_ptr<TextReader> control;
  std::unique_ptr<TextWriter> table;
  bool declined = false;
};

// Every check made before the control file is read, and the opening of the run's two files.
Phase<RunFiles> OpenFiles(std::u16string_view input, std::u16string_view output,
                          WindowServices& window, TextFiles& files) {
  Phase<RunFiles> opened;
  FileResult why;
  if (FileResult probe = files.FileExists(input); !probe) {
    // Something that is there but is no file gets its own reason, not "does not exist".
    opened.stop = probe.problem() == FileResult::Problem::kMissing
                      ? messages::InputMissing(input, files.CurrentFolder())
                      : messages::CannotOpenInput(input, probe);
  } else if (files.SameFile(input, output)) {
    opened.stop = messages::SameFile(input);
  } else if (files.FileExists(output) && !window.AskOkCancel(messages::kAskOverwrite)) {
    opened.value.declined = true;
  } else if (!(opened.value.control = files.OpenTextFile(input, why))) {
    opened.stop = messages::CannotOpenInput(input, why);
  } else if (!(opened.value.table = files.CreateTextFile(output, why))) {
    opened.stop = messages::CannotCreateOutput(output, why);
  }
  return opened;
}

struct LoadedLog {
  CRes log;
  LogError error = LogError::kNone;
  FileResult why;  // the system's reason for the error, where it gave one
};

LoadedLog LoadLog(std::u16string_view folder, std::u16string_view key, TextFiles& files,
                  LineScan scan) {
  LoadedLog loaded;
  loaded.log.SetFileName(folder, key);
  loaded.error = loaded.log.ReadDatFile(files, scan, &loaded.why);
  if (loaded.error == LogError::kNone) loaded.log.Transfar();
  return loaded;
}

// The first log that failed, in key order, is the one reported.
std::optional<std::u16string> LogFault(const std::vector<LoadedLog>& logs, TextFiles& files) {
  for (const LoadedLog& loaded : logs) {
    if (loaded.error != LogError::kNone) {
      return messages::LogFailed(loaded.error, loaded.log.FileName, loaded.log.DatKey, loaded.why,
                                 files.CurrentFolder());
    }
  }
  return std::nullopt;
}

// The first character with a bad vote, in control-file order, is the one reported.
std::optional<std::u16string> VoteFault(const std::vector<CharacterVotes>& characters) {
  for (const CharacterVotes& chara : characters) {
    if (chara.fault) return chara.fault;
  }
  return std::nullopt;
}

class RunPhases {
 public:
  RunPhases(std::u16string_view input, TextFiles& files, RunOptions options, LineScan scan,
            RunResult& result)
      : input_(input),
        files_(files),
        options_(options),
        scan_(scan),
        result_(result),
        threads_(options.threads > 0 ? static_cast<std::size_t>(options.threads)
                                     : std::min(UsableCpus(), kMaxThreads)) {}

  // Reads the control file and the logs, and tallies; the stop's message when the run stops.
  // When several things are wrong, the first fault of the control file is reported before any
  // fault of a log, and that before any fault of a vote.
  std::optional<std::u16string> Compute(TextReader& control) {
    Phase<ControlHeader> header = ReadHeader(control, input_);
    result_.folder = header.value.folder;
    result_.title = header.value.title;
    result_.keys = header.value.keys;
    if (header.stop) return header.stop;
    const KeyIndex keys(header.value.keys);

    // The logs need only the keys, so they are read beside the rest of the control file, which
    // one thread reads while every thread helps cut its votes between logs: the control file is
    // the longest part of the work.
    Phase<std::vector<CharacterVotes>> characters;
    std::vector<LoadedLog> logs(header.value.keys.size());
    std::atomic<bool> controlStopped{false};
    const std::size_t threads = logs.size() < kLogsPerThread ? 1 : threads_;
    ControlBatches batches(keys);
    ControlBatches* helped = threads > 1 ? &batches : nullptr;
    std::atomic<std::size_t> nextLog{0};
    ParallelFor(threads, threads, [&](std::size_t t) {
      if (t == 0) {
        characters = ReadCharacters(control, input_, keys, options_.keepVotes, helped,
                                    header.value.encoding);
        controlStopped = characters.stop.has_value();
      }
      for (;;) {
        if (helped != nullptr && helped->HelpOnce()) continue;
        const std::size_t i = nextLog++;
        if (i >= logs.size()) break;
        if (!controlStopped) {
          logs[i] = LoadLog(header.value.folder, header.value.keys[i], files_, scan_);
        }
      }
      if (helped != nullptr) helped->HelpUntilRead();
    });
    for (const LoadedLog& loaded : logs) {
      result_.logPaths.push_back(loaded.log.FileName);
      result_.logLines.push_back(loaded.log.LineCount());
    }
    if (characters.stop) return characters.stop;
    if (std::optional<std::u16string> fault = LogFault(logs, files_)) return fault;
    if (std::optional<std::u16string> fault = VoteFault(characters.value)) return fault;

    std::vector<CRes> loaded;
    loaded.reserve(logs.size());
    for (LoadedLog& log : logs) loaded.push_back(std::move(log.log));
    Tallies(characters.value, loaded, keys);
    return std::nullopt;
  }

 private:
  void Tallies(std::vector<CharacterVotes>& characters, const std::vector<CRes>& logs,
               const KeyIndex& keys) {
    std::size_t votes = 0;
    for (const CharacterVotes& chara : characters) votes += chara.timed.size();
    result_.characters.resize(characters.size());
    ParallelFor(characters.size(), votes < kVotesPerThread ? 1 : threads_, [&](std::size_t c) {
      result_.characters[c] = Tally(characters[c], logs, keys, options_.keepVotes);
    });
  }

  std::u16string_view input_;
  TextFiles& files_;
  RunOptions options_;
  LineScan scan_;
  RunResult& result_;
  std::size_t threads_;
};

RunOutcome Execute(std::u16string_view input, std::u16string_view output, WindowServices& window,
                   TextFiles& files, RunOptions options, LineScan scan, RunResult& result) {
  auto stop = [&](const std::u16string& message) {
    window.ShowMessage(message);
    return RunOutcome::kStopped;
  };
  window.ClearStatus();
  Phase<RunFiles> opened = OpenFiles(input, output, window, files);
  FileResult why;
  if (opened.stop) return stop(*opened.stop);
  if (opened.value.declined) return RunOutcome::kDeclined;

  std::optional<std::u16string> fault;
  try {
    fault = RunPhases(input, files, options, scan, result).Compute(*opened.value.control);
  } catch (const std::bad_alloc&) {
    // Each thread takes memory of its own (its stack, the allocator's arena), so with little
    // memory to be had the threads themselves may be what runs out: the run starts again in
    // this thread alone, and only when that fails too is memory short.
    if (options.threads == 1) throw;
    result = RunResult();
    options.threads = 1;
    opened.value.control.reset();
    if (!(opened.value.control = files.OpenTextFile(input, why))) {
      return stop(messages::CannotOpenInput(input, why));
    }
    fault = RunPhases(input, files, options, scan, result).Compute(*opened.value.control);
  }
  if (fault) return stop(*fault);
  WriteTable(*opened.value.table, result.characters);
  if (FileResult stored = opened.value.table->Commit(); !stored) {
    return stop(messages::CannotWriteOutput(output, stored));
  }

  window.PrintLine(result.folder);
  window.PrintLine(result.title);
  window.PrintLine(messages::kFinished);
  return RunOutcome::kFinished;
}

}  // namespace

RunResult Run(std::u16string_view inputPath, std::u16string_view outputPath, WindowServices& window,
              TextFiles& files, RunOptions options) {
  return RunWithLineScan(LineScan::kBytes, inputPath, outputPath, window, files, options);
}

RunResult RunWithLineScan(LineScan scan, std::u16string_view inputPath,
                          std::u16string_view outputPath, WindowServices& window, TextFiles& files,
                          RunOptions options) {
  RunResult result;
  result.input = inputPath;
  files.StartRun();  // only what this run reads is kept from being replaced by its table
  try {
    result.outcome = Execute(inputPath, outputPath, window, files, options, scan, result);
  } catch (const std::bad_alloc&) {
    // The files are closed and the new table is dropped unwritten, so the old one stays.
    result = RunResult();
    result.input = inputPath;
    window.ShowMessage(messages::OutOfMemory(inputPath));
    result.outcome = RunOutcome::kStopped;
  }
  return result;
}

}  // namespace kelvora
