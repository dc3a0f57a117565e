#include <mutex>

#include "shell/core/backend.hpp"
#include "shell/core/large_blocks.hpp"
#include "shell/core/user_environment.hpp"
#include "shell/gtk/gtk_backend.hpp"
#include "shell/gtk/render_mode.hpp"

namespace vyr::shell {

std::unique_ptr<Backend> make_platform_backend() { return std::make_unique<gtk::GtkBackend>(); }

void prepare_platform() {
  static std::once_flag prepared;
  std::call_once(prepared, [] {
    // What the user gave us, before we add to it: the programs we start get that back.
    (void)user_environment();
    hand_large_blocks_back();
    gtk::apply_render_mode();
  });
}

}  // namespace vyr::shell
