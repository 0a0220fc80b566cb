/*
 * Loads the catalog in a chain in which one stage starts the next. FetchData has Processjson read
 * the wide-image addresses and the links; when those pictures are downloaded,
 * ConvertPromoImagesToSprite shows the scroller and calls ProcessDataForIcon, and the icon stage
 * in turn leads to the full-screen stage, which ends by setting InterstitialAdsCP. The stages
 * share jsonvale, which must keep the parsed tree until the last one has read it, and the static
 * lists, which are created in start() rather than in Processjson.
 */
#include "promo/CrossPromoDataCall.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "promo/CallForData.h"
#include "promo/PromoService.h"

namespace promo {

namespace {
constexpr std::string_view kCatalog = "promotion catalog";
}

void CrossPromoDataCall::resetRun() {
    parseJSON::clear();
    Fetched = false;
    InterstitialAdsCP = false;
}

void CrossPromoDataCall::start() {
    if (Fetched) {
        setActive(CPShort, true);
        setActive(CrossPromotionScroller, true);
        switchOnScrollList(JSONHandler);
    } else {
        startRoutine(FetchData());
    }
    parseJSON::startLists();
}

engine::Routine CrossPromoDataCall::FetchData() {
    auto request = engine::WebRequest::get(world(), catalogAddress(world()));
    co_await request;
    switch (takeCatalogReply(world(), *request, [this](const std::string& text) { Processjson(text); })) {
        // Fetched turns true after the first stage has been parsed; the icon and full-screen
        // addresses are read later, when their turn comes.
        case CatalogReply::Taken: Fetched = true; break;
        case CatalogReply::Failed:
            setActive(CPShort, false);
            setActive(CrossPromotionScroller, false);
            break;
        case CatalogReply::Rejected: break;
    }
}

template <class Visit>
void CrossPromoDataCall::forEachOtherGame(Visit visit) const {
    // Each stage walks the same stored tree with the same filter, so one position means the same
    // game across the filled lists: with own, A, B, the icon, link and wide image of B are at 1.
    // The `where` text names the catalog position instead, here games[2], so that an error points
    // at the entry in the reply.
    const JsonTree& games = arrayAt(jsonvale, "games", kCatalog);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string where = std::string(kCatalog) + " games[" + std::to_string(i) + "]";
        const JsonTree& game = entryAt(games, i, "games", kCatalog);
        if (textAt(game, "packagename", where) != CurrentAppPackageName) visit(game, where);
    }
}

void CrossPromoDataCall::Processjson(const std::string& jsonString) {
    std::size_t leftOut = 0;
    jsonvale = parseTree(jsonString, kCatalog, &leftOut);
    if (leftOut > 0) world().log().warning(gamesLeftOutWarning(kCatalog, leftOut));
    parseJSON::title = textAt(jsonvale, "title", kCatalog);
    // The lists must already exist from start(), since nothing in this method creates them.
    forEachOtherGame([](const JsonTree& game, const std::string& where) {
        parseJSON::BackImageLink->push_back(textAt(game, "image", where));
        parseJSON::link->push_back(textAt(game, "linkofgame", where));
    });
    startRoutine(ConvertPromoImagesToSprite());
}

void CrossPromoDataCall::ProcessDataForIcon() {
    forEachOtherGame([](const JsonTree& game, const std::string& where) {
        parseJSON::icon->push_back(textAt(game, "icon", where));
    });
    startRoutine(ConvertIconImagesToSprite());
}

void CrossPromoDataCall::ProcessDataForIntersstitial() {
    forEachOtherGame([](const JsonTree& game, const std::string& where) {
        parseJSON::InterStitialLink->push_back(textAt(game, "fullimage", where));
        parseJSON::GameName->push_back(textAt(game, "GameName", where));
    });
    startRoutine(ConvertInterstitialToSprite());
}

engine::Routine CrossPromoDataCall::ConvertPromoImagesToSprite() {
    co_await downloadSprites(world(), parseJSON::BackImageLink, parseJSON::BackImageLink, kDecodedSprite,
                             parseJSON::BackImages);
    setActive(CrossPromotionScroller, true);
    switchOnScrollList(JSONHandler);
    // The icon addresses are read from the tree at this point, which holds the icon requests back
    // until the wide images are done.
    ProcessDataForIcon();
}

engine::Routine CrossPromoDataCall::ConvertIconImagesToSprite() {
    co_await downloadSprites(world(), parseJSON::icon, parseJSON::link, kDecodedSprite, parseJSON::IconImages);
    setActive(CPShort, true);
    ProcessDataForIntersstitial();
}

engine::Routine CrossPromoDataCall::ConvertInterstitialToSprite() {
    co_await downloadSprites(world(), parseJSON::InterStitialLink, parseJSON::InterStitialLink, kDecodedSprite,
                             parseJSON::InterStitialImage);
    InterstitialAdsCP = true;
}

void CrossPromoDataCall::bind(engine::Binder<CrossPromoDataCall>& binder) {
    binder.field("CPShort", &CrossPromoDataCall::CPShort)
        .field("JSONHandler", &CrossPromoDataCall::JSONHandler)
        .field("CrossPromotionScroller", &CrossPromoDataCall::CrossPromotionScroller)
        .field("CurrentAppPackageName", &CrossPromoDataCall::CurrentAppPackageName);
}

}  // namespace promo
