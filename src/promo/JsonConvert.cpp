/*
 * A routine started with the component rotates the button through CallForData's icons and keeps
 * CurrenLink matched to the picture shown, which is what a click opens.
 */
#include "promo/JsonConvert.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "promo/CallForData.h"
#include "promo/PromoService.h"

namespace promo {

engine::Routine JsonConvert::LoadOthers() {
    using Store = CallForData::parseJSON;
    for (;;) {
        co_await engine::WaitSeconds{kRotateSeconds};
        const std::size_t at = std::size_t(count);
        // Until the picture at `count` has arrived, the same position is tried again after the
        // next wait.
        if (!Store::icon || !Store::IconImages || !Store::link || at >= Store::icon->size() ||
            at >= Store::IconImages->size() || at >= Store::link->size())
            continue;
        showSprite(world().findWithTag("CPButton"), (*Store::IconImages)[at]);
        CurrenLink = (*Store::link)[at];
        // With three icons, `count` runs 0, 1, 2, 0.
        count = at + 1 == Store::icon->size() ? 0 : count + 1;
    }
}

void JsonConvert::CrossPromotionClick() {
    if (!CurrenLink.empty()) openStorePage(world(), CurrenLink);
}

void JsonConvert::NAVIG(std::string name) { world().loadScene(name); }

void JsonConvert::bind(engine::Binder<JsonConvert>& binder) {
    binder.method("CrossPromotionClick", &JsonConvert::CrossPromotionClick).method("NAVIG", &JsonConvert::NAVIG);
}

}  // namespace promo
