// Fuzzes a whole thread log through CRes: any file loads, or stops with a reason, and every
// line has a time; the plain decoded way agrees with the fast one.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "logs/cres.h"
#include "support/memory_text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelvora::MemoryTextFiles files;
  files.Put(u"logs/1.dat", std::string(reinterpret_cast<const char*>(data), size));
  kelvora::CRes fast, plain;
  for (kelvora::CRes* log : {&fast, &plain}) log->SetFileName(u"logs", u"1");
  const kelvora::LogError fastError = fast.ReadDatFile(files, kelvora::LineScan::kBytes);
  const kelvora::LogError plainError = plain.ReadDatFile(files, kelvora::LineScan::kDecoded);
  if (fastError != plainError) std::abort();
  if (fastError != kelvora::LogError::kNone) return 0;
  fast.Transfar();
  plain.Transfar();
  for (std::int32_t i = 0; i <= kelvora::CRes::kMaxLines; ++i) {
    const auto index = static_cast<std::int16_t>(i);
    if (fast.ReadTime(index) != plain.ReadTime(index)) std::abort();
  }
  return 0;
}
