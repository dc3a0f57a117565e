#pragma once
// Running work on the GTK main loop from any thread, and waiting for a result.
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace vyr::shell::gtk {

void remember_main_thread();
bool on_main_thread();
// Queues `work` on the default main context; safe from any thread.
void post_to_main(std::function<void()> work);

// Runs `work` on the main thread and returns its result; at once when already there.
template <class F>
auto call_on_main(F work) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (on_main_thread()) return work();
  auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
  auto future = task->get_future();
  post_to_main([task] { (*task)(); });
  return future.get();
}

}  // namespace vyr::shell::gtk
