/*
 * Builds the path from the first environment variable that absoluteVar() accepts, without touching
 * the disk or creating directories. The one-argument overload passes getenv to the other as its
 * lookup.
 */
#include "engine/prefs/PrefsPath.h"

#include <cstdlib>

namespace engine {

namespace {

std::optional<std::filesystem::path> absoluteVar(const EnvLookup& env, std::string_view name) {
    const std::optional<std::string> value = env(name);
    // A variable set to nothing counts as unset, so the next choice is tried.
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::filesystem::path defaultPrefsPath(std::string_view gameDirName, const EnvLookup& env) {
    if (auto dataHome = absoluteVar(env, "XDG_DATA_HOME")) {
        return *dataHome / gameDirName / "prefs.db";
    }
    if (auto home = absoluteVar(env, "HOME")) {
        return *home / ".local" / "share" / gameDirName / "prefs.db";
    }
    // The game's name goes into the file name here, as there is no directory of its own: "mygame"
    // gives "./mygame-prefs.db".
    std::string fileName(gameDirName);
    fileName += "-prefs.db";
    return std::filesystem::path(".") / fileName;
}

std::filesystem::path defaultPrefsPath(std::string_view gameDirName) {
    return defaultPrefsPath(gameDirName, [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        // Must come before the conversion, as building a std::string from a null pointer is
        // undefined.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace engine
