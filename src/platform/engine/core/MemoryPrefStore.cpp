/*
 * Keeps preferences in a map in memory, where a missing key reads as the caller's default and
 * nothing reaches a file.
 */
#include "engine/core/MemoryPrefStore.h"

namespace engine {

int MemoryPrefStore::read(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPrefStore::write(std::string_view key, int value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        // The key is copied into a string only here, on its first write.
        values_.emplace(std::string(key), value);
    }
}

void MemoryPrefStore::writeTogether(std::initializer_list<PrefWrite> writes) {
    for (const PrefWrite& w : writes) write(w.key, w.value);
}

void MemoryPrefStore::eraseAll() { values_.clear(); }

}  // namespace engine
