#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own under `base`, removed when the run ends
// (libFuzzer exits normally at its time limit; a crash keeps it for a look).
class TempFolder {
public:
    TempFolder(const std::filesystem::path& base, std::string_view prefix) {
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
