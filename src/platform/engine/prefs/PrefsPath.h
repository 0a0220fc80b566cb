#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns the value of an environment variable, or nullopt when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Where the preferences file lives:
//   $XDG_DATA_HOME/<gameDirName>/prefs.db   when XDG_DATA_HOME is absolute,
//   $HOME/.local/share/<gameDirName>/prefs.db when HOME is absolute,
//   ./<gameDirName>-prefs.db                 otherwise.
// Relative values are ignored, as the XDG rules require, so that the file does
// not move with the working directory.
std::filesystem::path defaultPrefsPath(std::string_view gameDirName, const EnvLookup& env);

// Same, reading the process environment.
std::filesystem::path defaultPrefsPath(std::string_view gameDirName);

}  // namespace engine
