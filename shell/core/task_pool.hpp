#pragma once
// Worker threads for asynchronous commands and background tasks. A task that throws ends
// alone: the worker goes on. The pool may be ended from any thread, one of its own workers
// included (a task that held the last handle to the application): the workers share the
// pool's state, so a worker that outlives the pool object still finds its queue and lock.
#include <functional>
#include <memory>

namespace vyr::shell {

class TaskPool {
 public:
  // A fixed pool of `threads` workers; 0: one per core, at least two.
  explicit TaskPool(unsigned threads);
  // A pool that starts another worker whenever a task would otherwise wait, for blocking work
  // without a time limit (network): no such task queues behind one that stalls, up to `most`
  // workers (0: 64, or two per core where that is more); past that, tasks wait their turn.
  static std::unique_ptr<TaskPool> growing(unsigned most = 0);
  // Finishes the queued tasks, then joins every worker; a worker that ends the pool is
  // detached instead and returns once its own task is done.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void spawn(std::function<void()> task);
  bool on_worker_thread() const;

 private:
  struct Shared;
  TaskPool(unsigned threads, bool grows);
  static void start_worker(const std::shared_ptr<Shared>& shared);  // with the lock held
  static void work(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
};

}  // namespace vyr::shell
