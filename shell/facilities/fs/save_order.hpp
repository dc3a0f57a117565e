#pragma once
// Saves of one file run one after the other, in the order their requests arrived: two windows
// saving the same file at the same moment on the worker pool must leave the later request's text,
// whole. Each request takes a ticket when it arrives; its save then waits for the file's turn,
// and a request older than the last one saved to that file writes nothing (its text would have
// been replaced at once: the file ends as if both had run in order).
#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vyr::shell {

// A file as saves know it: the folder's device and inode with the name in it, or, for a file
// that is there, its own device and inode (so that its hard links share one turn).
struct SavedFileKey {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
  auto operator<=>(const SavedFileKey&) const = default;
};

class SaveTicket {
 public:
  SaveTicket();  // the next ticket, in arrival order
  SaveTicket(SaveTicket&& other) noexcept;
  SaveTicket& operator=(SaveTicket&&) = delete;
  SaveTicket(const SaveTicket&) = delete;
  SaveTicket& operator=(const SaveTicket&) = delete;
  ~SaveTicket();

  std::uint64_t number() const noexcept { return number_; }

 private:
  std::uint64_t number_;
};

// The turn of one request at one file, held while it lives.
class SaveTurn {
 public:
  // Waits until no other save of any of `keys` runs (the keys are taken in the order given).
  SaveTurn(const SaveTicket& ticket, const std::vector<SavedFileKey>& keys);
  SaveTurn(const SaveTurn&) = delete;
  SaveTurn& operator=(const SaveTurn&) = delete;
  ~SaveTurn();

  // A later request has saved this file already: this one is to write nothing.
  bool superseded() const noexcept { return superseded_; }
  // Records that this request's text is the file's now.
  void saved();

  struct Entry;

 private:
  std::uint64_t ticket_;
  std::vector<std::shared_ptr<Entry>> held_;
  bool superseded_ = false;
};

}  // namespace vyr::shell
