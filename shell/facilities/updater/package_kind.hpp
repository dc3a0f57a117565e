#pragma once

#include <cstdint>
#include <span>

namespace vyr::shell::updater {

enum class PackageKind { Zip, SetupProgram, WindowsInstaller, Unknown };

// Tells a package by its first bytes (ZIP, MZ executable, compound file).
PackageKind package_kind(std::span<const std::uint8_t> bytes);

}  // namespace vyr::shell::updater
