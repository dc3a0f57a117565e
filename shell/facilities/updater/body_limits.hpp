#pragma once
// How much the updater takes from a server before anything has checked it: the manifest is read
// whole before it is parsed, the package whole before its signature is verified.
#include "http_client.hpp"

namespace vyr::shell::updater {

// A manifest is a few hundred bytes plus its release notes; 4 MiB leaves room for notes of any
// length a person writes.
inline constexpr BodyLimit kManifestLimit{4ull << 20, "the release manifest"};

// The package stays in memory from the download to the install, once for every check that runs.
// An installer of this program is some tens of MiB; 512 MiB leaves it room to grow tenfold and
// still fits the memory of any machine it runs on.
inline constexpr BodyLimit kPackageLimit{512ull << 20, "the update package"};

}  // namespace vyr::shell::updater
