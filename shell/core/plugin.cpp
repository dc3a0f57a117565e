/*
 * Default hooks, so that a facility overrides only those it needs: setup succeeds and the others
 * do nothing.
 */
#include "shell/core/plugin.hpp"

namespace vyr::shell {

Result<void> Plugin::setup(AppHandle&) { return {}; }
std::string Plugin::page_script() const { return {}; }
void Plugin::on_window_created(AppHandle&, const std::string&) {}
void Plugin::on_run_event(AppHandle&, const RunEvent&) {}
void Plugin::on_file_drop(AppHandle&, const std::string&, const std::vector<std::filesystem::path>&) {}
// Returns false without calling `answer`, leaving the question to the next plugin.
bool Plugin::ask_to_leave(AppHandle&, const std::string&, const std::function<void(bool)>&) { return false; }

}  // namespace vyr::shell
