/*
 * Builds a scroll entry for each wide-image address in CallForData's store and opens the store
 * page of the entry that is clicked. LoadScrollView clones the template through makeEntry, which
 * names the copy after its position; ClickOnScrollView gets the selected object from the event
 * system and turns its name back into an index into `link`. The name is what ties an entry to its
 * game, so it must not be changed afterwards.
 */
#include "promo/JsonScrollHandler.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "promo/CallForData.h"
#include "promo/PromoService.h"

namespace promo {

namespace {

using Store = CallForData::parseJSON;

// An entry's name as a 16-bit signed decimal number.
bool entryIndex(const std::string& name, int& out) {
    std::int16_t k = 0;
    const char* end = name.data() + name.size();
    // The whole name must be a number in the 16-bit range: "12" passes, while "12a", an empty name
    // and "40000" fail and leave `out` untouched.
    auto [ptr, ec] = std::from_chars(name.data(), end, k);
    if (ec != std::errc() || ptr != end) return false;
    out = k;
    return true;
}

}  // namespace

engine::GameObject& JsonScrollHandler::makeEntry(int index) {
    engine::GameObject& entry = world().instantiate(*Button_instantiate, Button_instantiate->transform().position(),
                                                    Button_instantiate->transform().rotation(), ScrollViewContent.get());
    entry.setName(std::to_string(index));
    entry.setActive(true);
    // With a step of (0, -200), entry 3 is offset by -600 and the content has by then grown by 3 x
    // 200. The absolute value makes the content grow even where the step is negative.
    if (auto* rect = entry.getComponent<engine::RectTransform>()) rect->anchoredPosition += entryStep * float(index);
    if (auto* content = ScrollViewContent->getComponent<engine::RectTransform>(); content && index > 0)
        content->sizeDelta += glm::abs(entryStep);
    return entry;
}

engine::Routine JsonScrollHandler::LoadScrollView() {
    if (!Store::link || !ScrollViewContent || !Button_instantiate) co_return;
    // This copy keeps the address list alive across the waits below, even if the store is cleared
    // or refilled meanwhile.
    const auto addresses = Store::BackImageLink;
    for (std::size_t i = 0; i < addresses->size(); ++i) {
        engine::Ref<engine::GameObject> entry(&makeEntry(int(i)));
        // Spaces the entries out; the reply itself is not used.
        if (isWebAddress((*addresses)[i])) co_await engine::WebRequest::get(world(), (*addresses)[i]);
        // The entry may have been destroyed during the request.
        if (!entry) continue;
        // Fewer pictures than addresses (downloads cut short): the template's picture stays.
        if (Store::BackImages && i < Store::BackImages->size()) showSprite(entry.get(), (*Store::BackImages)[i]);
        if (auto* button = entry->getComponent<engine::Button>())
            button->onClick.runtime().add(*this, [this] { ClickOnScrollView(); });
    }
}

void JsonScrollHandler::ClickOnScrollView() {
    const engine::GameObject* clicked = engine::ensureEventSystem(world()).selected();
    int k = 0;
    if (!clicked || !entryIndex(clicked->name(), k) || !Store::link) return;
    if (k < 0 || std::size_t(k) >= Store::link->size()) return;
    openStorePage(world(), (*Store::link)[std::size_t(k)]);
}

void JsonScrollHandler::Hide_CP() { setActive(CP_Panel, false); }

void JsonScrollHandler::bind(engine::Binder<JsonScrollHandler>& binder) {
    binder.field("ScrollViewContent", &JsonScrollHandler::ScrollViewContent)
        .field("Button_instantiate", &JsonScrollHandler::Button_instantiate)
        .field("CP_Panel", &JsonScrollHandler::CP_Panel)
        .field("entryStep", &JsonScrollHandler::entryStep)
        .method("ClickOnScrollView", &JsonScrollHandler::ClickOnScrollView)
        .method("Hide_CP", &JsonScrollHandler::Hide_CP);
}

}  // namespace promo
