#include "shell/core/task_pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vyr::shell {

struct TaskPool::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> workers;
  unsigned idle = 0;  // workers waiting for a task
  bool grows = false;
  unsigned most = 0;  // a growing pool's bound: beyond it tasks wait as in a fixed pool
  bool stopping = false;
};

namespace {

thread_local const void* current_pool = nullptr;
}  // namespace

void TaskPool::start_worker(const std::shared_ptr<Shared>& shared) {
  try {
    shared->workers.emplace_back([shared] { work(shared); });
  } catch (const std::system_error&) {
    // Out of threads: a growing pool's task waits for a worker that is there already.
    if (!shared->grows || shared->workers.empty()) throw;
  }
}

void TaskPool::work(std::shared_ptr<Shared> shared) {
  current_pool = shared.get();
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(shared->mutex);
      ++shared->idle;
      shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
      --shared->idle;
      if (shared->queue.empty()) return;
      task = std::move(shared->queue.front());
      shared->queue.pop_front();
    }
    try {
      task();
    } catch (...) {
      // The task ends alone; a call it served has been answered by the runtime's wrapper.
    }
    // The task's captures go here, still outside the lock: they may hold the last handle to
    // the application and with it end this pool.
    task = nullptr;
  }
}

TaskPool::TaskPool(unsigned threads) : TaskPool(threads == 0 ? std::max(2u, std::thread::hardware_concurrency()) : threads, false) {}

TaskPool::TaskPool(unsigned threads, bool grows) : shared_(std::make_shared<Shared>()) {
  shared_->grows = grows;
  std::lock_guard lock(shared_->mutex);
  shared_->workers.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) start_worker(shared_);
}

std::unique_ptr<TaskPool> TaskPool::growing(unsigned most) {
  auto pool = std::unique_ptr<TaskPool>(new TaskPool(0, true));
  // A page can start update checks without end; each stalled one would keep a thread for ever.
  pool->shared_->most = most != 0 ? most : std::max(64u, 2 * std::thread::hardware_concurrency());
  return pool;
}

TaskPool::~TaskPool() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    workers = std::move(shared_->workers);
  }
  shared_->wake.notify_all();
  for (auto& worker : workers) {
    if (worker.get_id() == std::this_thread::get_id()) worker.detach();
    else worker.join();
  }
}

void TaskPool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(std::move(task));
    if (shared_->grows && !shared_->stopping && shared_->queue.size() > shared_->idle &&
        shared_->workers.size() < shared_->most) {
      start_worker(shared_);
    }
  }
  shared_->wake.notify_one();
}

bool TaskPool::on_worker_thread() const { return current_pool == shared_.get(); }

}  // namespace vyr::shell
