#include "pending_update.hpp"
#include "update_flow.hpp"
#include "update_task_ended.hpp"

#include <iostream>

namespace vyr::app {

void report_task_end(const UpdateTaskEnded& ended) { std::cerr << "update task ended: " << ended.what() << '\n'; }

void startup_update_check(shell::AppHandle app) {
  try {
    auto result = check_and_download_update(app);
    if (!result) (void)app.emit_to_all(kUpdateErrorEvent, shell::Json(result.error()));
  } catch (const UpdateTaskEnded& ended) {
    report_task_end(ended);
  }
}

}  // namespace vyr::app
