#include "text_file_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "atomic_file_write.hpp"
#include "document_limit.hpp"
#include "folder_without_links.hpp"
#include "path_shape.hpp"
#include "regular_file_read.hpp"

namespace vyr::shell {
namespace {

// The admitted place as a folder to open and a name inside it ("." for the root itself).
struct Place {
  std::filesystem::path folder;
  std::string name;
};

// The string alternative is the refusal text. The spelling is checked first, so a badly shaped
// path never reaches the scopes.
std::variant<Place, std::string> admitted_place(const FsScopes& scopes, std::string_view path) {
  if (has_refused_path_shape(path)) return context::forbidden_path(path);
  auto decision = context::admit_path(scopes.granted, scopes.runtime, std::filesystem::path(std::string(path)));
  if (auto* refusal = std::get_if<context::PathRefusal>(&decision)) {
    // The check names the form it matched; the page is told the path it sent.
    if (refusal->message.starts_with("forbidden path: ")) return context::forbidden_path(path);
    return refusal->message;
  }
  const std::filesystem::path& resolved = std::get<context::AdmittedPath>(decision).resolved;
  // "/notes/a.txt" becomes folder "/notes" and name "a.txt". The root has no name to split off, so
  // it becomes "/" and ".", which the read and the write both turn down as a folder.
  if (!resolved.has_relative_path()) return Place{resolved, "."};
  return Place{resolved.parent_path(), resolved.filename().string()};
}

// "failed to <verb> file at path: <path>" and the reason, told ": <reason>" or, for a system
// error, " with error: <its text>".
std::string failed_to(std::string_view verb, std::string_view path, std::string_view reason) {
  return "failed to " + std::string(verb) + " file at path: " + std::string(path) + ": " + std::string(reason);
}
std::string failed_to(std::string_view verb, std::string_view path, int error) {
  return "failed to " + std::string(verb) + " file at path: " + std::string(path) + " with error: " +
         std::strerror(error);
}

std::string too_large(std::string_view verb, std::string_view path, std::string_view what) {
  return failed_to(verb, path, std::string(what) + " is larger than the limit of " + std::to_string(kMaxDocumentBytes) +
                                   " bytes");
}

}  // namespace

// Runs the same check without opening the file; an empty result means the path was admitted at
// that moment, and the read and write check again for themselves.
std::optional<std::string> refuse_path(const FsScopes& scopes, std::string_view path) {
  auto place = admitted_place(scopes, path);
  if (auto* refusal = std::get_if<std::string>(&place)) return std::move(*refusal);
  return std::nullopt;
}

Result<std::string> read_text_file(const FsScopes& scopes, std::string_view path) {
  auto admitted = admitted_place(scopes, path);
  if (auto* refusal = std::get_if<std::string>(&admitted)) return make_error(std::move(*refusal));
  const Place& place = std::get<Place>(admitted);
  UniqueFd folder = open_folder_without_links(place.folder);
  if (!folder) return make_error(failed_to("open", path, errno));
  auto read = read_regular_file(folder.get(), place.name.c_str(), FinalLink::refuse, kMaxDocumentBytes);
  if (auto* failure = std::get_if<FileReadFailure>(&read)) {
    switch (failure->kind) {
      case FileReadFailure::Kind::cannot_open: return make_error(failed_to("open", path, failure->error));
      // A folder opens as a stream on Linux and reads as nothing; it is no document.
      case FileReadFailure::Kind::folder: return make_error(failed_to("read", path, "it is a folder"));
      case FileReadFailure::Kind::not_regular: return make_error(failed_to("read", path, "it is not a regular file"));
      case FileReadFailure::Kind::too_large: return make_error(too_large("read", path, "the file"));
      case FileReadFailure::Kind::cannot_read: return make_error(failed_to("read", path, failure->error));
    }
  }
  // The bytes as they are: the page decodes them (it alone reads the document's declaration).
  return std::get<std::string>(std::move(read));
}

Result<void> write_text_file(const FsScopes& scopes, std::string_view path, std::string_view bytes,
                             const SaveTicket& ticket, const std::filesystem::path& private_copies) {
  auto admitted = admitted_place(scopes, path);
  if (auto* refusal = std::get_if<std::string>(&admitted)) return make_error(std::move(*refusal));
  const Place& place = std::get<Place>(admitted);
  if (bytes.size() > kMaxDocumentBytes) return make_error(too_large("write", path, "the document"));

  UniqueFd folder = open_folder_without_links(place.folder);
  if (!folder) {
    return make_error(failed_to("write", path, std::string("cannot open its folder: ") + std::strerror(errno)));
  }
  struct stat in_folder {};
  if (::fstat(folder.get(), &in_folder) != 0) return make_error(failed_to("write", path, errno));
  std::vector<SavedFileKey> keys{{in_folder.st_dev, in_folder.st_ino, place.name}};
  struct stat existing {};
  const bool exists = ::fstatat(folder.get(), place.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return make_error(failed_to("write", path, "it is a folder"));
  // A FIFO, socket or device node stays what it is (the atomic write checks again at the open).
  if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    return make_error(failed_to("write", path, "it is not a regular file"));
  }
  if (exists && S_ISREG(existing.st_mode)) keys.push_back({existing.st_dev, existing.st_ino, {}});

  SaveTurn turn(ticket, keys);
  if (turn.superseded()) return {};
  if (auto error = write_file_atomically_at(folder.get(), place.name, bytes, place.folder / place.name, private_copies)) {
    return make_error(failed_to("write", path, *error));
  }
  turn.saved();
  return {};
}

}  // namespace vyr::shell
