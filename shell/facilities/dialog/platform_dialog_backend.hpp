#pragma once
// The native dialogs of this platform, implemented by the toolkit library (vyr_gtk_dialogs).
#include <memory>

#include "dialog_backend.hpp"

namespace vyr::shell {

class AppHandle;

std::shared_ptr<DialogBackend> make_platform_dialog_backend(AppHandle& app);

}  // namespace vyr::shell
