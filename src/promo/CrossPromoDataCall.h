#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "promo/CallForData.h"
#include "promo/PromoImages.h"
#include "promo/PromoJson.h"

namespace promo {

// A loader that fetches the catalog into a store of its own and works
// strictly step by step: wide images, then icons, then full-screen pictures,
// one request at a time.
class CrossPromoDataCall : public engine::Component {
public:
    static void bind(engine::Binder<CrossPromoDataCall>& binder);

    using parseJSON = CatalogStore<CrossPromoDataCall>;
    static inline bool Fetched = false;
    static inline bool InterstitialAdsCP = false;

    engine::Ref<engine::GameObject> CPShort;
    engine::Ref<engine::GameObject> JSONHandler;
    engine::Ref<engine::GameObject> CrossPromotionScroller;
    std::string CurrentAppPackageName;

    // Run-time state, not scene fields.
    JsonTree jsonvale;

    engine::Routine FetchData();
    void Processjson(const std::string& jsonString);
    void ProcessDataForIcon();
    void ProcessDataForIntersstitial();

    static void resetRun();

protected:
    void start() override;

private:
    engine::Routine ConvertPromoImagesToSprite();
    engine::Routine ConvertIconImagesToSprite();
    engine::Routine ConvertInterstitialToSprite();
    // Every other entry of "games" in the stored tree, in order.
    template <class Visit>
    void forEachOtherGame(Visit visit) const;
};

}  // namespace promo
