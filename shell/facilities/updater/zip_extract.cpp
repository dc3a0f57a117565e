#include "zip_extract.hpp"

#include "updater_error.hpp"

#include <zip.h>

#include <memory>
#include <string>
#include <vector>

namespace vyr::shell::updater {
namespace {

namespace fs = std::filesystem;

std::string zip_error_text(zip_error_t* error) { return zip_error_strerror(error); }

// Rejects absolute names and ".." so a crafted archive cannot write outside the folder.
fs::path safe_entry_path(const std::string& name) {
  fs::path relative = fs::path(name).lexically_normal();
  if (name.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
      (!relative.empty() && *relative.begin() == "..")) {
    throw UpdaterError("invalid archive: entry `" + name + "` points outside the extraction folder");
  }
  return relative;
}

[[noreturn]] void too_large(const ExtractLimits& limits) {
  throw UpdaterError("the update archive expands to more than the limit of " + std::to_string(limits.bytes) +
                     " bytes");
}

}  // namespace

std::vector<ExtractedFile> extract_zip(std::span<const std::uint8_t> archive, InstallFolder& folder,
                                       const ExtractLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    throw UpdaterError(text);
  }
  zip_t* raw = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!raw) {
    zip_source_free(source);
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    throw UpdaterError(text);
  }
  zip_error_fini(&error);
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip(raw, &zip_discard);

  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.entries) {
    throw UpdaterError("the update archive holds more than the limit of " + std::to_string(limits.entries) +
                       " entries");
  }
  // What the archive says its entries expand to, before anything is written; the bytes actually
  // written are counted as well, as a crafted archive can say less.
  std::uint64_t announced = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) throw UpdaterError(zip_strerror(zip.get()));
    if ((st.valid & ZIP_STAT_SIZE) != 0) {
      if (st.size > limits.bytes - announced) too_large(limits);
      announced += st.size;
    }
  }

  std::vector<ExtractedFile> top_level;
  std::uint64_t written = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(zip.get(), index, 0);
    if (!name) throw UpdaterError(zip_strerror(zip.get()));
    std::string entry(name);
    const fs::path relative = safe_entry_path(entry);
    if (entry.ends_with('/')) {
      folder.make_folders(relative);
      continue;
    }
    folder.make_folders(relative.parent_path());
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip.get(), index, 0), &zip_fclose);
    if (!file) throw UpdaterError(zip_strerror(zip.get()));
    const fs::path target = folder.path() / relative;
    UniqueFd out = folder.create_file(relative);
    while (true) {
      zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
      if (n < 0) throw UpdaterError(zip_file_strerror(file.get()));
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      if (written > limits.bytes) too_large(limits);
      InstallFolder::write_all(out.get(), std::span(buffer.data(), static_cast<std::size_t>(n)), target);
    }
    const FileIdentity identity = InstallFolder::close_written(std::move(out), target);
    if (!relative.has_parent_path()) top_level.push_back({relative.string(), identity});
  }
  return top_level;
}

}  // namespace vyr::shell::updater
