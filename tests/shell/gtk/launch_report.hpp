/*
 * Carries a process's own view of its descriptors, zombie children and environment to a waiting
 * test through a text file. The writer runs inside the started program and the parser inside the
 * test, so both must agree on the format: "fd" and "zombie" lines first, then a line "env" and the
 * raw environment up to the end.
 */
#pragma once
// What a program we started was given: its open descriptors, its children and its environment,
// written by the program itself (the test program restarted, or launch_probe) to a file that
// appears whole.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vyr::test {

struct LaunchReport {
  std::set<int> fds;
  std::vector<std::string> fd_targets;
  std::vector<std::string> zombie_children;
  std::map<std::string, std::string> environment;
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_launch_report(const std::filesystem::path& record) {
  std::string text;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
      // Listing the directory opens a descriptor of its own, which must not be reported as
      // inherited.
      if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
      char target[512] = {};
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      (void)!::readlink(link.c_str(), target, sizeof target - 1);
      text += std::string("fd ") + entry->d_name + " " + target + "\n";
    }
    ::closedir(dir);
  }
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string stat = slurp(entry.path() / "stat");
    // The process name stands in parentheses and may itself contain ")" or spaces, so fields are
    // read after the last one: "42 (a) b) Z 7" gives state Z and parent 7. Entries without a
    // readable stat are skipped.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    if (parent == ::getpid() && state == "Z") text += "zombie " + entry.path().filename().string() + "\n";
  }
  text += "env\n" + slurp("/proc/self/environ");
  const std::string part = record.string() + ".part";
  // The temporary stream is closed at the end of this statement, so the rename exposes only
  // finished text to a polling reader.
  std::ofstream(part, std::ios::binary) << text;
  std::filesystem::rename(part, record);
}

inline LaunchReport parse_launch_report(const std::string& text) {
  LaunchReport report;
  const auto env = text.find("env\n");
  std::istringstream lines(text.substr(0, env));
  std::string word;
  while (lines >> word) {
    if (word == "fd") {
      int fd = -1;
      std::string target;
      lines >> fd;
      std::getline(lines, target);
      report.fds.insert(fd);
      // The rest of the line keeps its leading space: "fd 5 /dev/null" becomes "5 -> /dev/null",
      // still starting with the number.
      report.fd_targets.push_back(std::to_string(fd) + " ->" + target);
    } else if (word == "zombie") {
      lines >> word;
      report.zombie_children.push_back(word);
    }
  }
  if (env == std::string::npos) return report;
  std::istringstream entries(text.substr(env + 4));
  std::string entry;
  // Entries end in a zero byte, so values may contain newlines; only the first "=" splits, and
  // "A=b=c" gives "b=c" for A.
  while (std::getline(entries, entry, '\0')) {
    const auto equals = entry.find('=');
    if (equals != std::string::npos) report.environment[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return report;
}

}  // namespace vyr::test
