#pragma once
// The app-wide states that the native callbacks and the bridge commands share. Each guards its
// value with a mutex of its own and holds it for exactly one operation; nothing else (events,
// window lookups, facilities) ever runs under one of these locks.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vyr::app {

// Documents that a window has still to load, by window label; each is handed out once.
class PendingFiles {
 public:
  void insert(const std::string& label, const std::string& path);
  std::optional<std::string> take(const std::string& label);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
};

// The label of the window that gained the focus last.
class LastFocused {
 public:
  explicit LastFocused(std::string label = "main");
  std::string copy() const;
  void replace(const std::string& label);

 private:
  mutable std::mutex mutex_;
  std::string label_;
};

// The document each window shows, by window label.
class WindowFiles {
 public:
  void insert(const std::string& label, const std::string& path);
  void remove(const std::string& label);
  std::optional<std::string> find(const std::string& label) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
};

}  // namespace vyr::app
