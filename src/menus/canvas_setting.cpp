/*
 * Shows five screen parts one at a time from a single routine that start launches. Each wait
 * counts from the part before it, so result appears at 1.5 s, score at 4.7 s and the three buttons
 * at 6.4, 8.1 and 9.8 s.
 */
#include "menus/canvas_setting.h"

#include "engine/core/Binder.h"
#include "shared/SceneSwitches.h"

namespace menus {

using shared::setActive;

void canvas_setting::start() { startRoutine(LetsGo()); }

engine::Routine canvas_setting::LetsGo() {
    co_await engine::WaitSeconds{1.5};
    setActive(result, true);
    co_await engine::WaitSeconds{3.2};
    setActive(score, true);
    co_await engine::WaitSeconds{1.7};
    setActive(btn1, true);
    co_await engine::WaitSeconds{1.7};
    setActive(btn2, true);
    co_await engine::WaitSeconds{1.7};
    setActive(btn3, true);
}

void canvas_setting::bind(engine::Binder<canvas_setting>& binder) {
    binder.field("result", &canvas_setting::result)
        .field("score", &canvas_setting::score)
        .field("btn1", &canvas_setting::btn1)
        .field("btn2", &canvas_setting::btn2)
        .field("btn3", &canvas_setting::btn3);
}

}  // namespace menus
