// Reading a large document through the file-system command: time per read and the peak memory
// it takes on top of the process (the figure the single read buffer is about).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/facilities/fs/text_file_access.hpp"

namespace fs = std::filesystem;

namespace {

// Linux reports this in KiB. It is a high-water mark that does not fall when memory is freed, so
// only the growth between two readings says anything about the reads.
long peak_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "vyr-fs-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, which is why the pattern is a mutable string. canonical
  // then resolves links, so the scope and the file path both name the real folder.
  const fs::path folder = fs::canonical(::mkdtemp(pattern.data()));
  const fs::path file = folder / "large.vyr";
  constexpr std::size_t document_bytes = 40u << 20;
  {
    std::ofstream out(file, std::ios::binary);
    const std::string line = "<bpmn:task id=\"Task_1\" name=\"A step of the workflow\" />\n";
    // Whole lines are written until the target of 41,943,040 bytes is reached, so the file may run
    // over by part of a line.
    for (std::size_t written = 0; written < document_bytes; written += line.size()) out << line;
  }

  vyr::context::GrantedFsScope granted;
  granted.allow = {{folder.string()}, {folder.string() + "/**"}};
  vyr::context::RuntimeScope runtime;
  const vyr::shell::FsScopes scopes{granted, runtime};

  // Taken after the file is written, so the peak of writing it is already in the baseline.
  const long before = peak_rss_kib();
  constexpr int reads = 5;
  std::size_t size = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reads; ++i) {
    auto text = vyr::shell::read_text_file(scopes, file.string());
    if (!text) {
      std::fprintf(stderr, "%s\n", text.error().c_str());
      return 1;
    }
    size = text.value().size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long after = peak_rss_kib();
  // The ratio sets peak growth against the document size: 80 MiB more for a 40 MiB document prints
  // as 2.00.
  std::printf("read_text_file of a %.1f MiB document: %.1f ms per read, peak memory +%.1f MiB (%.2f x the document)\n",
              static_cast<double>(size) / (1 << 20), seconds * 1000 / reads, static_cast<double>(after - before) / 1024,
              static_cast<double>(after - before) * 1024 / static_cast<double>(size));
  fs::remove_all(folder);
  return 0;
}
