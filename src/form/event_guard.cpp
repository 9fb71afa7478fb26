/*
 * Rethrows the caught exception so that the order of the catch clauses picks the words of its
 * message.
 */
#include "form/event_guard.h"

#include <new>
#include <stdexcept>

#include "platform/utf8.h"
#include "run/messages.h"

namespace kelvora {

std::u16string FailureMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, its base class, which would otherwise take it and add a
    // reason.
    return std::u16string(messages::kOutOfMemory);
  } catch (const std::exception& failure) {
    return std::u16string(messages::kUnexpectedFailure) + u"\n理由: " +
           messages::Excerpt(FromUtf8(failure.what()));
  } catch (...) {
  }
  return std::u16string(messages::kUnexpectedFailure);
}

}  // namespace kelvora
