#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// A new folder under the temp directory, unique to this call: the tests of
// several checkouts may run at once on one machine, and a fixed name would let
// one remove another's files (or hold its prefs file).
inline std::filesystem::path uniqueTempDir(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace test_support
