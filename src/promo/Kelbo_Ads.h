#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace promo {

// The full-screen promotion on the persistent "Interstitial" object: each
// call shows the next game of the catalog, with its close button revealed
// after 2 seconds. The ad layer calls ShowInterstitial by name when no
// video ad is ready. Like any full-screen ad it pauses the game while it is
// up (World::pauseGame); its reveal runs on real time.
class Kelbo_Ads : public engine::Component {
public:
    static void bind(engine::Binder<Kelbo_Ads>& binder);

    static constexpr double kCloseRevealSeconds = 2.0;

    engine::Ref<engine::Image> MainImage;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::GameObject> interstitialPanel;
    engine::Ref<engine::GameObject> CrossButton;

    // Run-time state, not scene fields.
    int count = 0;
    std::string GameLink;

    void ShowInterstitial();
    void InstallNow();
    void Cross();

    void awake() override;
    void onDisable() override;

private:
    engine::Routine ShowCross();
    engine::RoutineRef reveal_;
    engine::GamePause pause_;
};

}  // namespace promo
