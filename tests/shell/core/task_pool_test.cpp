// The worker pools: a task that throws still gets its call answered, a pool may be ended by
// one of its own tasks, and network work never waits behind a task that stalls.
#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

// Tells when the worker thread that touched it has ended.
struct ThreadEnd {
  static inline std::promise<void>* ended = nullptr;
  ~ThreadEnd() {
    if (ended) ended->set_value();
  }
};
thread_local ThreadEnd thread_end;

void expect_thread_ends(std::future<void>& ended) {
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the worker that ended its pool never finished";
}

TEST(TaskPool, CanBeEndedByOneOfItsOwnTasks) {
  for (auto make : {+[] { return std::make_shared<TaskPool>(2); },
                    +[] { return std::shared_ptr<TaskPool>(TaskPool::growing()); }}) {
    std::promise<void> ended;
    auto done = ended.get_future();
    ThreadEnd::ended = &ended;
    auto pool = make();
    std::latch released(1);
    // The task holds the last owner of the pool; its worker ends the pool and must not touch
    // the pool's lock after that.
    pool->spawn([owner = pool, &released] {
      (void)thread_end;
      released.wait();
    });
    pool.reset();
    released.count_down();
    expect_thread_ends(done);
    ThreadEnd::ended = nullptr;
  }
}

TEST(TaskPool, AGrowingPoolNeverQueuesATaskBehindOnesThatStall) {
  auto pool = TaskPool::growing();
  const unsigned stalled = std::max(2u, std::thread::hardware_concurrency()) + 2;
  std::latch release(1);
  for (unsigned i = 0; i < stalled; ++i) pool->spawn([&release] { release.wait(); });
  std::promise<void> ran;
  pool->spawn([&ran] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  release.count_down();
}

TEST(TaskPool, AGrowingPoolStopsGrowingAtItsBound) {
  auto pool = TaskPool::growing(3);
  std::latch release(1);
  std::atomic<int> running{0};
  std::promise<void> last;
  for (int i = 0; i < 6; ++i) {
    pool->spawn([&, i] {
      ++running;
      release.wait();
      if (i == 5) last.set_value();
    });
  }
  auto finished = last.get_future();
  // Three workers take the first three tasks; the rest wait for them instead of starting more.
  for (int spins = 0; running.load() < 3 && spins < 10000; ++spins) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // room for a fourth worker, were one started
  EXPECT_EQ(running.load(), 3);
  release.count_down();
  EXPECT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

class WorkerTasks : public ShellFixture {
 protected:
  void SetUp() override {
    AppBuilder builder;
    builder.worker_threads(2).invoke_handler([](AppHandle& app, const Invocation& call) {
      const std::string& name = call.command();
      auto spawn = name.starts_with("network_") ? &AppHandle::spawn_network_task : &AppHandle::spawn_task;
      if (name.ends_with("throws_error")) (app.*spawn)([] { throw std::runtime_error("the disk went away"); });
      else if (name.ends_with("throws_other")) (app.*spawn)([] { throw 42; });
      else if (name.ends_with("answers_then_throws"))
        (app.*spawn)([call] {
          call.resolve("done");
          throw std::runtime_error("late");
        });
      else return false;
      return true;
    });
    start(builder);
  }
};

TEST_F(WorkerTasks, ACallWhoseTaskThrowsIsRejectedWithTheReason) {
  struct Case {
    const char* command;
    bool ok;
    const char* payload;
  };
  const std::vector<Case> cases{
      {"task_throws_error", false, "task_throws_error failed: the disk went away"},
      {"task_throws_other", false, "task_throws_other failed: an unknown error"},
      {"task_answers_then_throws", true, "done"},
      {"network_throws_error", false, "network_throws_error failed: the disk went away"},
      {"network_answers_then_throws", true, "done"},
  };
  for (const auto& c : cases) {
    auto got = await_answer(send("main", c.command));
    ASSERT_TRUE(got.has_value()) << c.command << " was never answered";
    EXPECT_EQ(got->ok, c.ok) << c.command;
    EXPECT_EQ(got->payload, c.payload) << c.command;
  }
}

TEST_F(WorkerTasks, TheLastApplicationHandleMayGoWithATaskOnEitherPool) {
  for (auto spawn : {&AppHandle::spawn_task, &AppHandle::spawn_network_task}) {
    if (!running) SetUp();
    std::promise<void> ended;
    auto done = ended.get_future();
    ThreadEnd::ended = &ended;
    std::latch released(1);
    {
      AppHandle app = handle();
      (app.*spawn)([app, &released] {
        (void)thread_end;
        released.wait();
      });
    }
    running.reset();  // the task's handle is now the last: the runtime ends on its worker
    released.count_down();
    expect_thread_ends(done);
    ThreadEnd::ended = nullptr;
  }
}

}  // namespace
}  // namespace vyr::shell::testing
