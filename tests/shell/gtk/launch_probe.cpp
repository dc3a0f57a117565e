// Started by the launch tests in place of a browser or an installer: reports what it was given to
// the file named by its first argument.
#include "launch_report.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  vyr::test::write_launch_report(argv[1]);
  return 0;
}
