#pragma once

#include <cstdlib>
#include <string_view>

#include "engine/render/HeadlessContext.h"

namespace test_support {

// The rendered tests run twice, on GL 3.3 core and on GL ES 3.0: CTest sets
// GAME_TEST_GLES=1 for the ES run (the tests named "gles.*").
inline engine::HeadlessContext::Api renderApi() {
    const char* value = std::getenv("GAME_TEST_GLES");
    return value && std::string_view(value) == "1" ? engine::HeadlessContext::Api::GLES30
                                                    : engine::HeadlessContext::Api::DesktopGL33;
}

}  // namespace test_support
