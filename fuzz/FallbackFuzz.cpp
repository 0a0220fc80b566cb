// The fallback promotion list from the list host: every fault is a
// PromoDataError (which the button logs), never another exception or a
// crash, and a list read to the end has a link for every icon.
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "promo/JsonOffline.h"
#include "promo/PromoJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No frame is ever run, so the button never starts its own request.
    static promo::JsonOffline& button = fuzz::worldWith("").world.createObject("Button").addComponent<promo::JsonOffline>();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    bool whole = true;
    try {
        button.Processjson(reply);
    } catch (const promo::PromoDataError&) {
        whole = false;
    }
    // The icon downloads it started wait for frames that never come.
    button.stopAllRoutines();
    if (whole && (!button.parsejson || button.parsejson->icon->size() != button.parsejson->link->size())) std::abort();
    return 0;
}
