/*
 * Plays the user's part from a file. Each dialog method describes its request as JSON, passes it
 * to take_answer and converts the value it gets back to the type its callback expects. take_answer
 * is the one place that reads the answers, advances the count of lines used and writes the log,
 * all under one mutex. The callback runs on the calling thread after that mutex is released,
 * before the dialog method returns.
 */
#include "scripted_dialog_backend.hpp"

#include <cstdlib>
#include <fstream>

namespace vyr::shell {
namespace {

using nlohmann::json;

json filters_json(const std::vector<FileFilter>& filters) {
  // An explicit array, so that a request without filters is logged as [] and not as null.
  json list = json::array();
  for (const FileFilter& filter : filters) list.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
  return list;
}

const char* kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning: return "warning";
    case MessageKind::error: return "error";
    case MessageKind::info: break;
  }
  return "info";
}

// The non-blank line at `index`, or empty when the file holds no such line yet.
std::string line_at(const std::filesystem::path& file, size_t index) {
  std::ifstream in(file, std::ios::binary);
  size_t seen = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank lines do not count towards the index: in "A", "", "B" the line at index 1 is "B". A
    // carriage return counts as blank, so files with CRLF line ends work too.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // A last line without its line feed may still be being written.
    if (in.eof()) break;
    if (seen++ == index) return line;
  }
  return {};
}

}  // namespace

ScriptedDialogBackend::ScriptedDialogBackend(std::filesystem::path answers, std::filesystem::path log)
    : answers_(std::move(answers)), log_(std::move(log)) {}

std::unique_ptr<ScriptedDialogBackend> ScriptedDialogBackend::from_environment() {
  const char* answers = std::getenv(kDialogAnswersVariable);
  const char* log = std::getenv(kDialogLogVariable);
  // An unset variable becomes an empty path, which take_answer tests before it uses either file.
  return std::make_unique<ScriptedDialogBackend>(answers ? answers : "", log ? log : "");
}

json ScriptedDialogBackend::take_answer(const char* kind, const std::string& window_label, json asked) {
  // Held from the read to the log entry, so that two dialogs cannot take the same line and log
  // records follow the order in which answers were taken.
  std::lock_guard lock(mutex_);
  std::string line = answers_.empty() ? std::string() : line_at(answers_, taken_);
  // The count moves only when a line was found. If the file holds one line, the second dialog is
  // cancelled and the count stays at 1, so a line appended afterwards answers the third dialog.
  if (!line.empty()) ++taken_;
  // With exceptions off, text that does not parse gives a discarded value, which is not an object
  // and so falls through to the cancelled answer.
  json entry = json::parse(line, nullptr, false);
  json answer;  // null: cancelled
  json record = {{"dialog", kind}, {"window", window_label}, {"request", std::move(asked)}};
  if (entry.is_object() && entry.contains(kind)) {
    answer = entry[kind];
  } else if (!line.empty()) {
    // The line is used up although it did not fit: {"save": "/a"} met by an ask dialog is logged
    // here and is not offered to the next save.
    record["unexpected"] = line;
  }
  record["answer"] = answer;
  if (!log_.empty()) {
    std::ofstream out(log_, std::ios::app | std::ios::binary);
    // Indent -1 keeps the record on one line. The replace handler matters for titles or paths that
    // are not valid UTF-8, on which dump would otherwise throw.
    out << record.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  }
  return answer;
}

void ScriptedDialogBackend::open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) {
  json asked = {{"title", request.title},       {"filters", filters_json(request.filters)},
                {"defaultPath", request.default_path}, {"multiple", request.multiple},
                {"directory", request.directory}, {"recursive", request.recursive}};
  json picked = take_answer("open", window_label, std::move(asked));
  std::vector<std::string> paths;
  if (picked.is_string()) paths.push_back(picked.get<std::string>());
  // Elements that are not strings are skipped: ["/a", 3] picks "/a" alone, while [] leaves no path
  // and counts as cancelled.
  if (picked.is_array()) {
    for (const json& path : picked) {
      if (path.is_string()) paths.push_back(path.get<std::string>());
    }
  }
  if (paths.empty()) return answer(std::nullopt);
  answer(std::move(paths));
}

void ScriptedDialogBackend::save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) {
  json asked = {{"title", request.title}, {"filters", filters_json(request.filters)}, {"defaultPath", request.default_path}};
  json picked = take_answer("save", window_label, std::move(asked));
  // An empty string is treated like null, as a cancelled save.
  if (picked.is_string() && !picked.get<std::string>().empty()) return answer(picked.get<std::string>());
  answer(std::nullopt);
}

void ScriptedDialogBackend::ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) {
  json asked = {{"message", request.message},         {"title", request.title},
                {"kind", kind_name(request.kind)},     {"yesButtonLabel", request.yes_label},
                {"noButtonLabel", request.no_label},   {"defaultAnswer", request.default_yes ? "yes" : "no"}};
  json chosen = take_answer("ask", window_label, std::move(asked));
  // Only a JSON true means yes. The type is tested first because get<bool> throws on other types,
  // so 1 or "yes" answers false.
  answer(chosen.is_boolean() && chosen.get<bool>());
}

void ScriptedDialogBackend::message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) {
  json asked = {{"message", request.message}, {"title", request.title}, {"kind", kind_name(request.kind)},
                {"okLabel", request.ok_label}};
  // The value is dropped, but the call still uses up a line, so a script needs an entry for each
  // message box to stay in step.
  take_answer("message", window_label, std::move(asked));
  answer();
}

}  // namespace vyr::shell
