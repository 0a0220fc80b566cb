#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace promo {

// Turns the "CPButton" promotion button to the next catalog game every 2
// seconds, from the icons the catalog loader downloaded; also loads scenes
// for menu buttons.
class JsonConvert : public engine::Component {
public:
    static void bind(engine::Binder<JsonConvert>& binder);

    static constexpr double kRotateSeconds = 2.0;

    // Run-time state, not scene fields.
    int count = 0;
    std::string CurrenLink;

    void CrossPromotionClick();
    void NAVIG(std::string name);

protected:
    void start() override { startRoutine(LoadOthers()); }

private:
    engine::Routine LoadOthers();
};

}  // namespace promo
