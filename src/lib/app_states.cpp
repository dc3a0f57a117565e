/*
 * Implements the shared states as small critical sections: after construction, each operation on a
 * map or label runs inside locked(), which holds that state's mutex and turns a standard exception
 * into a fatal end. Strings leave as copies or moved values, never as references into the guarded
 * data.
 */
#include "app_states.hpp"

#include <exception>
#include <source_location>

#include "shell/core/fatal.hpp"

namespace vyr::app {

namespace {

// C++ mutexes do not poison: an operation that fails while holding a state's lock is the
// broken invariant that a poisoned lock stands for, and ends the program.
template <class Mutex, class Operation>
auto locked(Mutex& mutex, Operation operation,
            std::source_location where = std::source_location::current()) {
  std::lock_guard lock(mutex);
  try {
    // The result is built by value before the lock is released.
    return operation();
  } catch (const std::exception& error) {
    shell::fatal(std::string("app state operation failed while locked: ") + error.what(), where);
  }
}

}  // namespace

void PendingFiles::insert(const std::string& label, const std::string& path) {
  // A second path for the same label replaces the first.
  locked(mutex_, [&] { files_.insert_or_assign(label, path); });
}

std::optional<std::string> PendingFiles::take(const std::string& label) {
  return locked(mutex_, [&]() -> std::optional<std::string> {
    // Lookup and removal share one lock hold, so two callers cannot both get the same path.
    auto node = files_.extract(label);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
  });
}

LastFocused::LastFocused(std::string label) : label_(std::move(label)) {}

std::string LastFocused::copy() const {
  return locked(mutex_, [&] { return label_; });
}

void LastFocused::replace(const std::string& label) {
  locked(mutex_, [&] { label_ = label; });
}

void WindowFiles::insert(const std::string& label, const std::string& path) {
  locked(mutex_, [&] { files_.insert_or_assign(label, path); });
}

void WindowFiles::remove(const std::string& label) {
  // Erasing an unknown label changes nothing.
  locked(mutex_, [&] { files_.erase(label); });
}

std::optional<std::string> WindowFiles::find(const std::string& label) const {
  return locked(mutex_, [&]() -> std::optional<std::string> {
    const auto it = files_.find(label);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  });
}

}  // namespace vyr::app
