/*
 * Checks an address, then hands it to the browser's window.open; a refused one is only logged.
 */
#include "engine/platform/BrowserAddressOpener.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SystemAddressOpener.h"

namespace engine {

void BrowserAddressOpener::open(std::string_view address) {
    if (!isOpenableAddress(address)) {
        log_.warning("Platform: [" + printable(address) + "] is not a web address; not opened");
        return;
    }
    // A string_view need not end in a null, which UTF8ToString relies on.
    const std::string text(address);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, text.c_str());
}

}  // namespace engine
