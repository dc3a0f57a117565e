/*
 * Runs a Python HTTPS server as a child process and talks to it through two files and a pipe. The
 * routes file carries answers to the server, the log file brings back the requests it received,
 * and the pipe delivers the port once at start. The object owns the child from construction until
 * its destructor stops it.
 */
#include "https_test_server.hpp"

#include "test_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#ifndef VYR_UPDATER_TEST_SUPPORT_DIR
#error "VYR_UPDATER_TEST_SUPPORT_DIR must name the folder of the server script"
#endif

extern char** environ;

namespace vyr::test {

HttpsTestServer::HttpsTestServer(const TestPki& pki, const std::filesystem::path& folder)
    : routes_(folder / "routes.json"), log_(folder / "requests.log") {
  std::filesystem::create_directories(folder);
  // Both files are created before the child starts, so it finds them there from its first moment.
  set_routes(nlohmann::json::object());
  write_file(log_, "");

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv = {"/usr/bin/python3", std::string(VYR_UPDATER_TEST_SUPPORT_DIR) + "/https_test_server.py",
                                   pki.server_cert.string(), pki.server_key.string(), routes_.string(), log_.string()};
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write end; otherwise the read below would never see end of file
  // if the child exits early.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error("could not start the HTTPS test server");
  }
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // An empty line means the child closed its output before reporting a port, and 0 turns that into
  // the error below.
  port_ = line.empty() ? 0 : std::stoi(line);
  if (port_ == 0) throw std::runtime_error("the HTTPS test server did not report its port");
}

HttpsTestServer::~HttpsTestServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so no zombie is left and the server is gone when the destructor returns.
    waitpid(pid_, &status, 0);
  }
}

void HttpsTestServer::set_routes(const nlohmann::json& routes) {
  // Written beside and renamed so a request never reads half a file.
  auto temp = routes_;
  temp += ".new";
  write_file(temp, routes.dump());
  std::filesystem::rename(temp, routes_);
}

std::string HttpsTestServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

nlohmann::json HttpsTestServer::requests() const {
  nlohmann::json out = nlohmann::json::array();
  std::istringstream in(read_file(log_));
  std::string line;
  while (std::getline(in, line)) {
    // The log holds one JSON object per line, in the order written.
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  }
  return out;
}

}  // namespace vyr::test
