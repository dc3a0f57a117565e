#pragma once
// What a dialog command asks the user, read from the page's options.
#include <string>
#include <vector>

namespace vyr::shell {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" admits every file
};

struct OpenDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_path;
  bool multiple = false;
  bool directory = false;
  bool recursive = false;  // a picked folder grants everything below it, not only its entries
};

struct SaveDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_path;
};

enum class MessageKind { info, warning, error };

struct AskRequest {
  std::string message;
  std::string title;
  MessageKind kind = MessageKind::info;
  std::string yes_label;  // empty: the toolkit's own "Yes"
  std::string no_label;
  // The answer of Enter. Escape and closing the box always answer no.
  bool default_yes = true;
};

struct MessageRequest {
  std::string message;
  std::string title;
  MessageKind kind = MessageKind::info;
  std::string ok_label;  // empty: the toolkit's own "OK"
};

}  // namespace vyr::shell
