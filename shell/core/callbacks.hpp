#pragma once
#include <functional>

#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"
#include "shell/core/run_event.hpp"

namespace vyr::shell {

class AppHandle;

using SetupHook = std::function<Result<void>(AppHandle&)>;
// Gets every call whose name does not begin with "plugin:"; returns false for unknown names.
using InvokeHandler = std::function<bool(AppHandle&, const Invocation&)>;
using RunEventCallback = std::function<void(AppHandle&, const RunEvent&)>;

}  // namespace vyr::shell
