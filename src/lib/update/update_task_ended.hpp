#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace vyr::app {

// A broken invariant met by an update task (PendingUpdate missing): only that task ends,
// without an event, without answering its call and without a word on the console.
class UpdateTaskEnded : public std::runtime_error {
 public:
  explicit UpdateTaskEnded(const std::string& what, std::source_location where = std::source_location::current())
      : std::runtime_error(what + " at " + where.file_name() + ":" + std::to_string(where.line()) + ":" +
                           std::to_string(where.column())) {}
};

}  // namespace vyr::app
