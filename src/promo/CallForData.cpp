/*
 * Turns one catalog reply into the class-wide lists and then into pictures on screen. start()
 * either reuses a catalog parsed earlier in the run or starts FetchData, which hands the reply
 * through takeCatalogReply to Processjson. That method fills the lists in three passes and starts
 * a waiting routine after each, which leads to a download that then switches on a surface or sets
 * a flag. The lists and Fetched are static, so they outlast a single component, while the Done
 * flags belong to the instance.
 */
#include "promo/CallForData.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "promo/JsonScrollHandler.h"
#include "promo/PromoService.h"

namespace promo {

namespace {
constexpr std::string_view kCatalog = "promotion catalog";
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// A handler that is unset or has no JsonScrollHandler is passed over, so a scene without a scroll
// list needs no special case.
void switchOnScrollList(const engine::Ref<engine::GameObject>& handler) {
    if (auto* list = handler ? handler->getComponent<JsonScrollHandler>() : nullptr) list->setEnabled(true);
}

// The error is checked first, so `process` never sees the text of a failed request. Only
// PromoDataError becomes Rejected; other exceptions pass to the caller, and whatever `process`
// stored or started before it threw stays in place.
CatalogReply takeCatalogReply(engine::World& world, const engine::WebRequest& request,
                              const std::function<void(const std::string&)>& process) {
    if (!request.error().empty()) {
        world.log().error("ERROR: " + request.error());
        return CatalogReply::Failed;
    }
    try {
        process(request.text());
    } catch (const PromoDataError& e) {
        world.log().error("Promotion: [" + request.address() + "] " + e.what());
        return CatalogReply::Rejected;
    }
    return CatalogReply::Taken;
}

void CallForData::resetRun() {
    parseJSON::clear();
    Fetched = false;
    InterstitialAdsCP = false;
    Banner = interstitial = slider = 1;
}

void CallForData::start() {
    // Fetched means the catalog was parsed, not that its pictures have arrived.
    if (!Fetched) {
        startRoutine(FetchData());
        return;
    }
    setActive(CPShort, true);
    setActive(CrossPromotionScroller, true);
    switchOnScrollList(JSONHandler);
}

engine::Routine CallForData::FetchData() {
    auto request = engine::WebRequest::get(world(), catalogAddress(world()));
    co_await request;
    switch (takeCatalogReply(world(), *request, [this](const std::string& text) { Processjson(text); })) {
        case CatalogReply::Taken:
            Fetched = true;
            setActive(CPOffline, false);
            break;
        case CatalogReply::Failed:
            setActive(CPShort, false);
            setActive(CrossPromotionScroller, false);
            break;
        // Nothing is switched off here, and Fetched stays false, so the next start() asks for the
        // catalog again.
        case CatalogReply::Rejected: break;
    }
}

void CallForData::Processjson(const std::string& jsonString) {
    std::size_t leftOut = 0;
    jsonvale = parseTree(jsonString, kCatalog, &leftOut);
    if (leftOut > 0) world().log().warning(gamesLeftOutWarning(kCatalog, leftOut));
    parseJSON::title = textAt(jsonvale, "title", kCatalog);

    // The passes push through these pointers, so the lists must exist first. They are replaced
    // after the tree and the title were read, so a throw before this point leaves the previous
    // lists in place.
    parseJSON::startLists();

    const JsonTree& games = arrayAt(jsonvale, "games", kCatalog);
    const auto where = [](std::size_t i) { return std::string(kCatalog) + " games[" + std::to_string(i) + "]"; };

    for (std::size_t i = 0; i < games.size(); ++i) {
        const JsonTree& game = entryAt(games, i, "games", kCatalog);
        // This app's own entry supplies the three ad settings and goes into no list, so list
        // positions can differ from catalog positions: with games A, own, B, the lists hold A at 0
        // and B at 1. Each pass must skip the same entries to keep the lists aligned.
        if (isOwnEntry(textAt(game, "packagename", where(i)))) {
            Banner = toInt32(textAt(game, "BannerAd", where(i)), where(i) + " \"BannerAd\"");
            interstitial = toInt32(textAt(game, "Interstitial", where(i)), where(i) + " \"Interstitial\"");
            slider = toInt32(textAt(game, "Slider", where(i)), where(i) + " \"Slider\"");
        } else {
            parseJSON::icon->push_back(textAt(game, "icon", where(i)));
            parseJSON::link->push_back(textAt(game, "linkofgame", where(i)));
        }
    }
    BackImagesDone = true;
    // This routine downloads BackImageLink, which is still empty here and is filled by the next
    // pass; the icons read above are downloaded by the routine started after that pass.
    startRoutine(CallConvertToSprite());

    for (std::size_t i = 0; i < games.size(); ++i) {
        const JsonTree& game = entryAt(games, i, "games", kCatalog);
        if (!isOwnEntry(textAt(game, "packagename", where(i))))
            parseJSON::BackImageLink->push_back(textAt(game, "image", where(i)));
    }
    IconImagesDone = true;
    startRoutine(CallIconConvertToSprite());

    for (std::size_t i = 0; i < games.size(); ++i) {
        const JsonTree& game = entryAt(games, i, "games", kCatalog);
        if (isOwnEntry(textAt(game, "packagename", where(i)))) continue;
        parseJSON::InterStitialLink->push_back(textAt(game, "fullimage", where(i)));
        parseJSON::GameName->push_back(textAt(game, "GameName", where(i)));
    }
    InterstitialImagesDone = true;
    startRoutine(CallFullScreenConvertToSprite());
}

void CallForData::hidePanel() { setActive(CrossPromotionScroller, false); }

engine::Routine CallForData::CallConvertToSprite() {
    co_await engine::WaitUntil{[this] { return BackImagesDone; }};
    startRoutine(ConvertToSpriteBackImage());
}

engine::Routine CallForData::CallIconConvertToSprite() {
    co_await engine::WaitUntil{[this] { return IconImagesDone; }};
    startRoutine(ConvertToSprite());
}

engine::Routine CallForData::CallFullScreenConvertToSprite() {
    co_await engine::WaitUntil{[this] { return InterstitialImagesDone; }};
    startRoutine(ConvertToSpriteInterstitial());
}

engine::Routine CallForData::ConvertToSprite() {
    co_await downloadSprites(world(), parseJSON::icon, parseJSON::link, kCatalogSprite, parseJSON::IconImages);
    setActive(CPShort, true);
}

engine::Routine CallForData::ConvertToSpriteBackImage() {
    co_await downloadSprites(world(), parseJSON::BackImageLink, parseJSON::BackImageLink, kCatalogSprite,
                             parseJSON::BackImages);
    setActive(CrossPromotionScroller, true);
    switchOnScrollList(JSONHandler);
}

engine::Routine CallForData::ConvertToSpriteInterstitial() {
    co_await downloadSprites(world(), parseJSON::InterStitialLink, parseJSON::InterStitialLink, kCatalogSprite,
                             parseJSON::InterStitialImage);
    InterstitialAdsCP = true;
}

void CallForData::bind(engine::Binder<CallForData>& binder) {
    binder.field("CPShort", &CallForData::CPShort)
        .field("JSONHandler", &CallForData::JSONHandler)
        .field("CrossPromotionScroller", &CallForData::CrossPromotionScroller)
        .field("CurrentAppPackageName", &CallForData::CurrentAppPackageName)
        .field("CPOffline", &CallForData::CPOffline)
        .method("hidePanel", &CallForData::hidePanel);
}

}  // namespace promo
