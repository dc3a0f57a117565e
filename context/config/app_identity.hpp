#pragma once
// The program's fixed identity texts, shared by the configuration and the package metadata.
#include <string_view>

namespace vyr::context::identity {

inline constexpr std::string_view product_name = "VYRStudio";
inline constexpr std::string_view version = "0.3.2";
inline constexpr std::string_view identifier = "studio.vyr.vyr-studio";
inline constexpr std::string_view display_name = "VYR Studio";
inline constexpr std::string_view package_name = "vyr-studio";
inline constexpr std::string_view authors = "Mara Lindqvist";
inline constexpr std::string_view main_window_title = "VYR Studio 0.3.2";
inline constexpr std::string_view dev_url = "http://localhost:1420/";
inline constexpr std::string_view frontend_dist = "../build";
inline constexpr std::string_view update_endpoint =
    "https://updates.vyr.studio/public/releases/latest.json";
// Base64 of the minisign public key file (comment line + key line, each ended by LF).
inline constexpr std::string_view update_pubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRThGNjdCNUQyMTI2RTU4QQpSV1NLNVNZaFhY"
    "djI2Q3FseGhDQTNJbjNSUTAwWkZKamljclRWWXU2SmMwSkV2VFBtaW9scXAvMAo=";

}  // namespace vyr::context::identity
