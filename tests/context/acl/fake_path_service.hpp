/*
 * Answers folder queries from a map handed over at construction; a directory absent from the map
 * yields nullopt, which lets a test describe a platform without that folder.
 */
#pragma once
#include <map>

#include "context/acl/path_service.hpp"

namespace vyr::context::testing {

class FakePathService final : public PathService {
 public:
  explicit FakePathService(std::map<BaseDirectory, std::filesystem::path> folders)
      : folders_(std::move(folders)) {}
  std::optional<std::filesystem::path> folder(BaseDirectory directory) const override {
    auto it = folders_.find(directory);
    if (it == folders_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<BaseDirectory, std::filesystem::path> folders_;
};

}  // namespace vyr::context::testing
