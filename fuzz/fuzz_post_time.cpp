// Fuzzes the post time of one thread-log line: any bytes give a time, both ways alike.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logs/post_time.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::int32_t fromBytes = kelvora::PostTimeOfBytes(line);
  if (fromBytes != kelvora::PostTime(kelvora::DecodeCp932(line))) std::abort();
  return 0;
}
