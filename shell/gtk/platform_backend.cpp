#include "shell/core/backend.hpp"
#include "shell/gtk/gtk_backend.hpp"
#include "shell/gtk/render_mode.hpp"

namespace vyr::shell {

std::unique_ptr<Backend> make_platform_backend() { return std::make_unique<gtk::GtkBackend>(); }

void prepare_platform() { gtk::apply_render_mode(); }

}  // namespace vyr::shell
