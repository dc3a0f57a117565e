/*
 * Keeps one process-wide record of the save requests in flight and the files they touch, behind a
 * single mutex. A SaveTicket fixes a request's place in the order, a SaveTurn then takes exclusive
 * hold of its files, and saved() leaves the ticket number by which older requests learn that they
 * came too late. Settled entries are cleared when a ticket goes, not when a turn ends.
 */
#include "save_order.hpp"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace vyr::shell {

struct SaveTurn::Entry {
  bool busy = false;
  int users = 0;  // turns holding or waiting for this entry
  std::uint64_t last_saved = 0;
};

namespace {

// Every file some save has touched while an older request was still on its way; an entry goes
// once no request older than its last save is left.
struct Order {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t next_ticket = 1;
  std::set<std::uint64_t> in_flight;
  std::map<SavedFileKey, std::shared_ptr<SaveTurn::Entry>> files;

  // Call with the mutex held. If ticket 6 saved before 5, the entry stays while 5 is in flight;
  // once 7 is the oldest left, 6 < 7 and it goes.
  void forget_settled() {
    const std::uint64_t oldest = in_flight.empty() ? UINT64_MAX : *in_flight.begin();
    std::erase_if(files, [&](const auto& file) { return file.second->users == 0 && file.second->last_saved < oldest; });
  }
};

Order& order() {
  static Order instance;
  return instance;
}

}  // namespace

SaveTicket::SaveTicket() {
  Order& all = order();
  std::lock_guard lock(all.mutex);
  number_ = all.next_ticket++;
  all.in_flight.insert(number_);
}

// 0 marks a moved-from ticket, whose destructor then does nothing; real numbers start at 1.
SaveTicket::SaveTicket(SaveTicket&& other) noexcept : number_(other.number_) { other.number_ = 0; }

SaveTicket::~SaveTicket() {
  if (number_ == 0) return;
  Order& all = order();
  std::lock_guard lock(all.mutex);
  all.in_flight.erase(number_);
  all.forget_settled();
}

SaveTurn::SaveTurn(const SaveTicket& ticket, const std::vector<SavedFileKey>& keys) : ticket_(ticket.number()) {
  Order& all = order();
  std::unique_lock lock(all.mutex);
  for (const SavedFileKey& key : keys) {
    auto& entry = all.files[key];
    if (!entry) entry = std::make_shared<Entry>();
    if (std::find(held_.begin(), held_.end(), entry) != held_.end()) continue;
    // Counted before the wait, which releases the mutex: at 0 users, another ticket's end could
    // erase the entry that `entry` refers to.
    ++entry->users;
    all.changed.wait(lock, [&] { return !entry->busy; });
    entry->busy = true;
    held_.push_back(entry);
    if (entry->last_saved > ticket_) superseded_ = true;
  }
}

void SaveTurn::saved() {
  std::lock_guard lock(order().mutex);
  for (const auto& entry : held_) entry->last_saved = std::max(entry->last_saved, ticket_);
}

SaveTurn::~SaveTurn() {
  Order& all = order();
  {
    std::lock_guard lock(all.mutex);
    for (const auto& entry : held_) {
      entry->busy = false;
      --entry->users;
    }
  }
  // Waiters for different files share this one condition, so waking a single one could pick a turn
  // whose file is still busy.
  all.changed.notify_all();
}

}  // namespace vyr::shell
