/*
 * Appends encoded text, line ends and raw bytes to one buffer in call order.
 */
#include "platform/buffered_writer.h"

#include "platform/cp932.h"

namespace kelvora {

void BufferedWriter::Write(std::u16string_view text) {
  AppendEncodedCp932(text, bytes_);
}

void BufferedWriter::WriteLine() {
  bytes_ += "\r\n";
}

void BufferedWriter::WriteBytes(std::string_view bytes) {
  bytes_ += bytes;
}

FileResult BufferedWriter::Commit() {
  if (committed_) return FileResult::Failed(FileResult::Problem::kSystem);  // only once
  // Set before Store, so even a failed Store is not run again.
  committed_ = true;
  return Store(bytes_);
}

}  // namespace kelvora
