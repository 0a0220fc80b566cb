#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "promo/PromoImages.h"

namespace promo {

// One parse of the fallback promotion list.
struct parseJSON1 {
    std::string title;
    std::shared_ptr<TextList> icon;
    std::shared_ptr<TextList> link;
    std::shared_ptr<SpriteList> sprite;
};

// Drives the "CPButton" promotion button from a static list on a JSON
// hosting service: waits for the network, fetches once, downloads the icons
// one at a time and puts the first on the button. It stands in for the
// catalog: with a catalog parsed in this run (CallForData::Fetched) the
// catalog's own button has the place and this one shows nothing.
class JsonOffline : public engine::Component {
public:
    static void bind(engine::Binder<JsonOffline>& binder);

    static constexpr double kNetworkRecheckSeconds = 2.0;
    static constexpr double kFetchDelaySeconds = 1.0;
    static constexpr double kIconPauseSeconds = 0.5;
    static constexpr double kDisplayDelaySeconds = 3.0;

    // Its own compact promotion holding its "CPButton", switched on with the first picture.
    engine::Ref<engine::GameObject> Panel;

    // Run-time state, not scene fields.
    int count = 0;
    int countlocal = 0;
    std::shared_ptr<parseJSON1> parsejson;
    bool DataLoaded = false;

    void Processjson(const std::string& jsonString);
    void CrossPromotionClick();

protected:
    void start() override;

private:
    engine::Routine CheckForData();
    engine::Routine getData();
    engine::Routine loadCrossPromotion();
    engine::Routine populateData();
    bool networkReachable() const;
};

}  // namespace promo
