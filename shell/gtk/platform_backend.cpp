/*
 * Makes the GTK backend and hands its ownership to the caller.
 */
#include "shell/core/backend.hpp"
#include "shell/gtk/gtk_backend.hpp"

namespace vyr::shell {

std::unique_ptr<Backend> make_platform_backend() { return std::make_unique<gtk::GtkBackend>(); }

}  // namespace vyr::shell
