#pragma once
// Starting the program again when the loop ended on a restart request.

namespace vyr::shell {

// Replaces this process with the same executable and the same arguments, in the environment
// the user started it with. Fatal when the executable cannot be started.
[[noreturn]] void restart_program();

}  // namespace vyr::shell
