/*
 * Declares a component that keeps its display data in parallel lists and its choice in two
 * indexes, currentItem for the hero shown and BuyItem as the fallback for play. The public methods
 * move, buy or play that choice, while the private routines carry the delayed parts of the
 * display.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {
class Text;
}

namespace menus {

// The character shop: browse the four heroes, buy one with coins, pick the
// one to play. Every per-character list shares the character number.
class inapppurchase : public engine::Component {
public:
    static void bind(engine::Binder<inapppurchase>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;

    // The object names matter: each is the key for saved ownership and the source of the name on
    // screen.
    std::vector<ObjectRef> items;
    std::vector<ObjectRef> Car;
    std::vector<std::string> Animations;
    std::vector<std::int32_t> Prices;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> TotalCoins;
    ObjectRef BuyButton;
    ObjectRef PlayButton;
    // Key of the balance that Buy checks and lowers; it must be the one SavedProgress::score()
    // reads for the displayed total to match.
    std::string PlayerPreference;
    ObjectRef Buy_canvas;
    std::string SceneName;
    std::int32_t currentItem = 0;
    std::int32_t BuyItem = 0;
    ObjectRef Lockk;
    ObjectRef Left_btn;
    ObjectRef Right_btn;
    ObjectRef Health;
    ObjectRef Damage;
    ObjectRef Sprint;
    std::vector<float> P_Health;
    std::vector<float> P_Damage;
    std::vector<float> P_Sprint;
    std::vector<ObjectRef> tornado;
    // Names the hero on display: its display model's name, in capitals.
    engine::Ref<engine::Text> heroName;

    // Compared as well as shown: lateUpdate takes this text in the price label as the sign of an
    // owned hero.
    static constexpr const char* kOwnedText = "SELECT";
    // Hides the right arrow at this index, while NextItem stops at the end of items; the two agree
    // when items holds four entries.
    static constexpr std::int32_t kLastCharacter = 3;
    static constexpr double kTornadoDelay = 0.7;

    void NextItem();
    void PreviousItem();
    void Buy();
    void Play();
    void WatchVideo();
    void HideBuy();
    void back();

    bool owned(std::int32_t character) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    void show(std::int32_t from, std::int32_t to);
    engine::Routine delay_anim();
    engine::Routine tornadoDelayNext();
    engine::Routine tornadoDelayPrevious();
    engine::Routine showTornadoLater();
    void playAnimation(std::int32_t character);
    void nameHero(std::int32_t character);
};

}  // namespace menus
