#pragma once
// A facility: a named plugin that answers the bridge commands "plugin:<name>|<command>".
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"
#include "shell/core/run_event.hpp"

namespace vyr::shell {

class AppHandle;

class Plugin {
 public:
  virtual ~Plugin() = default;

  // "fs", "dialog", "window-state": the text between "plugin:" and "|".
  virtual std::string name() const = 0;

  // Runs once, on the main thread, when the plugin is added to a built application (or at
  // build time for plugins given to the builder). An error fails the build or `add_plugin`.
  virtual Result<void> setup(AppHandle& app);

  // Called on the main thread for a call that passed the access check. Return false when the
  // command is unknown (the shell then answers "Command <command> not found"). Otherwise answer
  // `call` now, or copy it into `app.spawn_task` and answer from the worker.
  virtual bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) = 0;

  // JavaScript the shell adds to every page after its own page script (top frame, document
  // start). Empty: nothing.
  virtual std::string page_script() const;

  // Main-thread hooks.
  virtual void on_window_created(AppHandle& app, const std::string& label);
  virtual void on_run_event(AppHandle& app, const RunEvent& event);
  // Files dropped on a window, as absolute paths.
  virtual void on_file_drop(AppHandle& app, const std::string& label,
                            const std::vector<std::filesystem::path>& paths);
  // The page of window `label` holds work that leaving it (a close, a quit, a reload) would
  // lose. A plugin that asks the user returns true and calls `answer` once on the main thread,
  // true to leave; false: it does not ask, and the next plugin may.
  virtual bool ask_to_leave(AppHandle& app, const std::string& label, const std::function<void(bool leave)>& answer);
};

}  // namespace vyr::shell
