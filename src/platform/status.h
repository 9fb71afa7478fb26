#pragma once

// The outcome of an operation that can fail for a reason the user must be told: either ok, or
// an error carrying the Japanese message to show. Used the same way by the platform layer and
// the run.

#include <string>
#include <utility>

namespace kelvora {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::u16string message) { return Status(std::move(message), false); }

  bool ok() const { return ok_; }
  const std::u16string& message() const { return message_; }

 private:
  Status() = default;
  Status(std::u16string message, bool ok) : message_(std::move(message)), ok_(ok) {}

  std::u16string message_;
  bool ok_ = true;
};

}  // namespace kelvora
