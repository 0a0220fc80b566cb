#pragma once

#include "engine/core/PrefStore.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Values live only as long as the object: used by tests, and as the fallback
// when no preferences file can be used.
class MemoryPrefStore final : public PrefStore {
public:
    int read(std::string_view key, int defaultValue) const override;
    void write(std::string_view key, int value) override;
    void writeTogether(std::initializer_list<PrefWrite> writes) override;
    void eraseAll() override;

private:
    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
