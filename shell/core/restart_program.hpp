#pragma once
// Starting the program again when the loop ended on a restart request.

namespace vyr::shell {

// Starts the same executable with the same arguments, in the environment the user started this
// one with, as a new process that is not this one's child; this process then ends as it would
// without the restart. Fatal when the executable cannot be started.
void restart_program();

}  // namespace vyr::shell
