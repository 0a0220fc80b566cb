/*
 * Shows one promoted game from a fallback list when no catalog has been parsed. start() begins the
 * fetch at once or after one network recheck; getData passes the reply to Processjson, which
 * stores a record and starts loadCrossPromotion. That routine restarts itself for the next icon
 * and finally starts populateData, which fills the button. `count` is the icon being downloaded,
 * while `countlocal` is one past the picture on display, and a click relies on this.
 */
#include "promo/JsonOffline.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebSystem.h"
#include "promo/CallForData.h"
#include "promo/PromoJson.h"
#include "promo/PromoService.h"

namespace promo {

namespace {
constexpr std::string_view kList = "promotion list";
constexpr std::string_view kButtonTag = "CPButton";
}  // namespace

bool JsonOffline::networkReachable() const {
    return engine::networkReachability(world()) != engine::NetworkReachability::NotReachable;
}

void JsonOffline::start() {
    if (!networkReachable()) {
        startRoutine(CheckForData());
        return;
    }
    startRoutine(getData());
    // Set when the fetch is started, not when data arrives, so it does not tell whether a list was
    // parsed.
    DataLoaded = true;
}

engine::Routine JsonOffline::CheckForData() {
    co_await engine::WaitSeconds{kNetworkRecheckSeconds};
    // There is one recheck: with the network still away, no further attempt is started.
    if (!networkReachable() || DataLoaded) co_return;
    startRoutine(getData());
    DataLoaded = true;
}

engine::Routine JsonOffline::getData() {
    co_await engine::WaitSeconds{kFetchDelaySeconds};
    auto request = engine::WebRequest::get(world(), fallbackAddress(world()));
    co_await request;
    if (!request->error().empty()) {
        world().log().error("ERROR: " + request->error());
        co_return;
    }
    try {
        Processjson(request->text());
    } catch (const PromoDataError& e) {
        world().log().error("Promotion: [" + request->address() + "] " + e.what());
    }
}

void JsonOffline::Processjson(const std::string& jsonString) {
    std::size_t leftOut = 0;
    const JsonTree tree = parseTree(jsonString, kList, &leftOut);
    if (leftOut > 0) world().log().warning(gamesLeftOutWarning(kList, leftOut));
    auto record = std::make_shared<parseJSON1>();
    // The record is published before it is filled, so an entry that throws leaves a partial record
    // here; no icon download is started then.
    parsejson = record;
    record->title = textAt(tree, "title", kList);
    record->icon = std::make_shared<TextList>();
    record->link = std::make_shared<TextList>();
    record->sprite = std::make_shared<SpriteList>();
    const JsonTree& games = arrayAt(tree, "games", kList);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string where = std::string(kList) + " games[" + std::to_string(i) + "]";
        const JsonTree& game = entryAt(games, i, "games", kList);
        record->icon->push_back(textAt(game, "icon", where));
        record->link->push_back(textAt(game, "linkofgame", where));
    }
    // An empty list has nothing to put on the button.
    if (!record->icon->empty()) startRoutine(loadCrossPromotion());
}

engine::Routine JsonOffline::loadCrossPromotion() {
    co_await engine::WaitSeconds{kIconPauseSeconds};
    const auto record = parsejson;
    co_await appendSprite(world(), (*record->icon)[std::size_t(count)], kDecodedSprite, record->sprite);
    // Each icon gets its own run of this routine: with three icons, `count` goes 0, 1, 2, and the
    // third run starts populateData.
    if (count + 1 < int(record->icon->size())) {
        ++count;
        startRoutine(loadCrossPromotion());
    } else {
        startRoutine(populateData());
    }
}

engine::Routine JsonOffline::populateData() {
    co_await engine::WaitSeconds{kDisplayDelaySeconds};
    // Checked after the delay, so a catalog parsed while the icons were downloading still takes
    // precedence.
    if (CallForData::Fetched) co_return;
    // With the catalog's promotion off, the first "CPButton" is this one's.
    setActive(Panel, true);
    const auto& sprites = *parsejson->sprite;
    if (countlocal < int(parsejson->icon->size()) && std::size_t(countlocal) < sprites.size()) {
        showSprite(world().findWithTag(kButtonTag), sprites[std::size_t(countlocal)]);
        ++countlocal;
    } else {
        countlocal = 0;
        showSprite(world().findWithTag(kButtonTag), sprites.front());
    }
}

void JsonOffline::CrossPromotionClick() {
    if (!parsejson || parsejson->link->empty()) return;
    // After the first picture `countlocal` is 1, so the click opens link 0; a value of 0 also
    // opens link 0.
    const std::size_t at = countlocal == 0 ? 0 : std::size_t(countlocal - 1);
    if (at < parsejson->link->size()) openStorePage(world(), (*parsejson->link)[at]);
}

void JsonOffline::bind(engine::Binder<JsonOffline>& binder) {
    binder.field("Panel", &JsonOffline::Panel).method("CrossPromotionClick", &JsonOffline::CrossPromotionClick);
}

}  // namespace promo
