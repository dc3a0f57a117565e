#include "facilities.hpp"

#include "leave_question.hpp"

#include "shell/facilities/deep-link/deep_link_plugin.hpp"
#include "shell/facilities/dialog/dialog_plugin.hpp"
#include "shell/facilities/fs/fs_plugin.hpp"
#include "shell/facilities/opener/opener_plugin.hpp"
#include "shell/facilities/process/process_plugin.hpp"
#include "shell/facilities/updater/updater_plugin.hpp"
#include "shell/facilities/window-state/window_state_plugin.hpp"

namespace vyr::app {

std::vector<std::unique_ptr<shell::Plugin>> startup_facilities() {
  std::vector<std::unique_ptr<shell::Plugin>> facilities;
  facilities.push_back(shell::make_deep_link_plugin());
  facilities.push_back(shell::make_fs_plugin());
  facilities.push_back(shell::make_dialog_plugin(leave_question()));
  facilities.push_back(shell::make_opener_plugin(/*link_click_handling=*/true));
  return facilities;
}

std::vector<std::unique_ptr<shell::Plugin>> later_facilities() {
  std::vector<std::unique_ptr<shell::Plugin>> facilities;
  facilities.push_back(shell::make_window_state_plugin());
  facilities.push_back(shell::updater::make_updater_plugin());
  facilities.push_back(shell::make_process_plugin());
  return facilities;
}

}  // namespace vyr::app
