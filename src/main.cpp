/*
 * Hands control to the library's entry, which runs the application.
 */
#include "lib/run.hpp"

int main() { return vyr::app::program_entry(); }
