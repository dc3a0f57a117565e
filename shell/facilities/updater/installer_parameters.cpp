/*
 * Builds the arguments for the two kinds of installer, a setup program and a Windows Installer
 * package, as lists that join_parameters can flatten into one string. Joining adds no quoting, so
 * a parameter that needs quotes must carry them already. The Windows Installer list folds the
 * program's arguments into a single property, while the setup list carries them one by one after
 * /ARGS.
 */
#include "installer_parameters.hpp"

namespace vyr::shell::updater {
namespace {

// Turns each double quote into four: a"b becomes a""""b.
std::string replace_quotes(std::string_view arg) {
  std::string out;
  for (char c : arg) {
    if (c == '"') {
      out += "\"\"\"\"";
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps an installer path in a folder whose name holds a space one parameter.
std::string quoted_if_spaced(const std::string& path) {
  return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace

std::string escape_launch_app_arg(std::string_view arg) {
  // An empty argument must leave a visible empty pair of doubled quotes, or joining with spaces
  // would lose it.
  if (arg.empty()) return "\"\"\"\"";
  if (arg.find(' ') == std::string_view::npos && arg.find('"') == std::string_view::npos) {
    return std::string(arg);
  }
  std::string escaped = replace_quotes(arg);
  std::size_t eq = escaped.find('=');
  if (escaped.starts_with('-') && eq != std::string::npos) {
    // For an option only the value is wrapped: --dir=a b becomes --dir=""a b"". The split is at
    // the first =, so later ones stay in the value.
    return escaped.substr(0, eq + 1) + "\"\"" + escaped.substr(eq + 1) + "\"\"";
  }
  return "\"\"" + escaped + "\"\"";
}

std::vector<std::string> setup_program_parameters(InstallMode mode, const std::vector<std::string>& program_args,
                                                  const std::vector<std::string>& installer_args) {
  std::vector<std::string> p;
  switch (mode) {
    case InstallMode::Passive:
      p = {"/P", "/R"};
      break;
    case InstallMode::Quiet:
      p = {"/S", "/R"};
      break;
    // No mode flag here, so the list starts at /UPDATE.
    case InstallMode::BasicUi:
      break;
  }
  p.push_back("/UPDATE");
  p.push_back("/ARGS");
  p.insert(p.end(), program_args.begin(), program_args.end());
  p.insert(p.end(), installer_args.begin(), installer_args.end());
  return p;
}

std::vector<std::string> windows_installer_parameters(InstallMode mode, const std::string& installer_path,
                                                      const std::vector<std::string>& program_args,
                                                      const std::vector<std::string>& installer_args) {
  std::vector<std::string> p{"/i", quoted_if_spaced(installer_path)};
  switch (mode) {
    case InstallMode::Passive:
      p.push_back("/passive");
      break;
    case InstallMode::Quiet:
      p.push_back("/quiet");
      break;
    case InstallMode::BasicUi:
      p.push_back("/qb+");
      break;
  }
  p.push_back("/promptrestart");
  p.insert(p.end(), installer_args.begin(), installer_args.end());
  p.push_back("AUTOLAUNCHAPP=True");
  std::string launch_args;
  for (std::size_t i = 0; i < program_args.size(); ++i) {
    if (i) launch_args += ' ';
    launch_args += escape_launch_app_arg(program_args[i]);
  }
  // The outer quotes hold the whole property value, which is why the arguments inside use doubled
  // ones: -v and b c give LAUNCHAPPARGS="-v ""b c""".
  p.push_back("LAUNCHAPPARGS=\"" + launch_args + "\"");
  return p;
}

std::string msiexec_path(const std::optional<std::string>& system_root) {
  if (!system_root) return "msiexec.exe";
  return *system_root + "\\System32\\msiexec.exe";
}

std::string join_parameters(const std::vector<std::string>& parameters) {
  std::string out;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i) out += ' ';
    out += parameters[i];
  }
  return out;
}

}  // namespace vyr::shell::updater
