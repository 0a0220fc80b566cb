/*
 * Loads the wide catalog pictures for a slider into a store separate from CallForData's. start()
 * shows the slider at once if this class already parsed a catalog in this run; otherwise FetchData
 * passes the reply to Processjson, which collects the addresses and starts the routines that
 * download them and then show the slider. The store and Fetched are static and shared by instances
 * of this class, while DataDone is per instance.
 */
#include "promo/CallForSliderImages.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "promo/CallForData.h"
#include "promo/PromoService.h"

namespace promo {

namespace {
constexpr std::string_view kCatalog = "promotion catalog";
}

void CallForSliderImages::resetRun() {
    parseJSON::title.clear();
    parseJSON::BackImages = nullptr;
    parseJSON::BackImageLink = nullptr;
    Fetched = false;
}

void CallForSliderImages::start() {
    DataDone = false;
    if (!Fetched) {
        startRoutine(FetchData());
        return;
    }
    setActive(CrossPromotionSlider, true);
    switchOnScrollList(JsonHandlerScript);
}

engine::Routine CallForSliderImages::FetchData() {
    auto request = engine::WebRequest::get(world(), catalogAddress(world()));
    co_await request;
    switch (takeCatalogReply(world(), *request, [this](const std::string& text) { Processjson(text); })) {
        case CatalogReply::Taken: Fetched = true; break;
        case CatalogReply::Failed: setActive(CrossPromotionSlider, false); break;
        // The slider keeps its present state and Fetched stays false, so a later start() tries
        // again.
        case CatalogReply::Rejected: break;
    }
}

void CallForSliderImages::Processjson(const std::string& jsonString) {
    std::size_t leftOut = 0;
    jsonvale = parseTree(jsonString, kCatalog, &leftOut);
    if (leftOut > 0) world().log().warning(gamesLeftOutWarning(kCatalog, leftOut));
    parseJSON::title = textAt(jsonvale, "title", kCatalog);
    // Both lists are replaced together, so pictures of an earlier parse do not sit beside new
    // addresses. If an entry below throws, the addresses read so far stay but no download is
    // started.
    parseJSON::BackImageLink = std::make_shared<TextList>();
    parseJSON::BackImages = std::make_shared<SpriteList>();
    const JsonTree& games = arrayAt(jsonvale, "games", kCatalog);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string where = std::string(kCatalog) + " games[" + std::to_string(i) + "]";
        const JsonTree& game = entryAt(games, i, "games", kCatalog);
        if (textAt(game, "packagename", where) != CurrentAppPackageName)
            parseJSON::BackImageLink->push_back(textAt(game, "image", where));
    }
    DataDone = true;
    startRoutine(CallConvertToSprite());
}

engine::Routine CallForSliderImages::CallConvertToSprite() {
    co_await engine::WaitUntil{[this] { return DataDone; }};
    startRoutine(ConvertToSpriteBackImage());
}

engine::Routine CallForSliderImages::ConvertToSpriteBackImage() {
    co_await downloadSprites(world(), parseJSON::BackImageLink, parseJSON::BackImageLink, kDecodedSprite,
                             parseJSON::BackImages);
    setActive(CrossPromotionSlider, true);
    // JsonScrollHandler builds from CallForData's store, not from this one, and adds no entries
    // until that store has its lists.
    switchOnScrollList(JsonHandlerScript);
}

void CallForSliderImages::bind(engine::Binder<CallForSliderImages>& binder) {
    binder.field("CrossPromotionSlider", &CallForSliderImages::CrossPromotionSlider)
        .field("JsonHandlerScript", &CallForSliderImages::JsonHandlerScript)
        .field("CurrentAppPackageName", &CallForSliderImages::CurrentAppPackageName);
}

}  // namespace promo
