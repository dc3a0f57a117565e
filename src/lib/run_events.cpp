#include "run_events.hpp"

#include "app_states.hpp"
#include "editor_stopped_notice.hpp"

namespace vyr::app {

void handle_run_event(shell::AppHandle& app, const shell::RunEvent& event) {
  const auto* window_event = std::get_if<shell::WindowEvent>(&event);
  if (window_event == nullptr) return;

  if (const auto* focus = std::get_if<shell::WindowFocused>(&window_event->kind)) {
    if (!focus->focused) return;
    if (auto* last = app.get_state<LastFocused>()) last->replace(window_event->label);
  } else if (std::holds_alternative<shell::WindowCloseRequested>(window_event->kind)) {
    if (auto* files = app.get_state<WindowFiles>()) files->remove(window_event->label);
  } else if (std::holds_alternative<shell::WindowPageLost>(window_event->kind)) {
    // The page starts again untitled: the window shows no file any more.
    if (auto* files = app.get_state<WindowFiles>()) files->remove(window_event->label);
    tell_editor_stopped(app, window_event->label);
  }
}

}  // namespace vyr::app
