// What a hostile window-state file costs the start-up: time and the peak memory the load adds,
// each file loaded in a child process of its own so that one's peak does not hide the next one's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/facilities/window-state/window_state_file.hpp"

namespace fs = std::filesystem;
using vyr::shell::kMaxWindowStateFileBytes;

namespace {

// Reads the second field of statm, which counts pages, and scales it to KiB, the unit Linux uses
// for `ru_maxrss`: with 4096-byte pages, 2500 pages give 10000. A failed read gives 0, so the
// printed growth would then be the whole peak.
long resident_kib() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
  const char* name;
  std::string text;
  // Zero leaves the file as long as `text`; another value sets its length by truncate, without
  // writing the bytes.
  unsigned long long sparse_size = 0;
};

void measure(const fs::path& file, const Sample& sample) {
  {
    // The inner block closes the stream, so the text is on file before truncate and the child's
    // load.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << sample.text;
  }
  if (sample.sparse_size != 0 && ::truncate(file.c_str(), static_cast<off_t>(sample.sparse_size)) != 0) {
    std::printf("%-40s skipped: no sparse file of that size here\n", sample.name);
    return;
  }
  // The child inherits unflushed stdio output and would print it a second time.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const long before = resident_kib();
    const auto start = std::chrono::steady_clock::now();
    const auto states = vyr::shell::load_window_states(file);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%-40s %8.2f ms, peak memory +%.1f MiB, %zu states\n", sample.name, ms,
                static_cast<double>(usage.ru_maxrss - before) / 1024, states.size());
    // `_exit` does not flush stdio, so without this the figures could be lost.
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal is reported here, and the remaining samples still run.
  if (!WIFEXITED(status)) std::printf("%-40s died (status %d)\n", sample.name, status);
}

}  // namespace

int main() {
  // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "vyr-window-state-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const std::size_t under = kMaxWindowStateFileBytes - 256;
  std::string wide = "[";
  while (wide.size() < under) wide += "[],";
  // The loop stops at most 2 bytes past `under`, and these 3 make it 5, within the 256 spare.
  wide += "[]]";
  const Sample samples[] = {
      {"a state of one window", R"({"main": {"x": 1, "y": 2, "width": 800, "height": 500}})"},
      {"sparse 1 TiB", "", 1ull << 40},
      {"20 MB of [", std::string(20'000'000, '[')},
      {"[ just under the limit", std::string(under, '[')},
      {"[ ] nested just under the limit", std::string(under / 2, '[') + std::string(under / 2, ']')},
      {"[[],[],...] just under the limit", wide},
  };
  for (const Sample& sample : samples) measure(folder / ".window-state.json", sample);
  fs::remove_all(folder);
  return 0;
}
