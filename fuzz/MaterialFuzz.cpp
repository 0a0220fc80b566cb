// A material file. Its reader reports faults as std::exception (the library
// draws such a material magenta); anything else escaping is a bug.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/render/MaterialLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::MaterialLibrary::read("fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    return 0;
}
