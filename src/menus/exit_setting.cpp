/*
 * Shows the background at once, then reveals three more parts from one routine whose waits add up:
 * rate_us at 2.0 s, rate_us_text at 3.5 s and btn_s at 5.5 s after start.
 */
#include "menus/exit_setting.h"

#include "engine/core/Binder.h"
#include "shared/SceneSwitches.h"

namespace menus {

using shared::setActive;

void exit_setting::start() {
    setActive(BG, true);
    startRoutine(on_others());
}

engine::Routine exit_setting::on_others() {
    co_await engine::WaitSeconds{2.0};
    setActive(rate_us, true);
    co_await engine::WaitSeconds{1.5};
    setActive(rate_us_text, true);
    co_await engine::WaitSeconds{2.0};
    setActive(btn_s, true);
}

void exit_setting::bind(engine::Binder<exit_setting>& binder) {
    binder.field("BG", &exit_setting::BG)
        .field("rate_us", &exit_setting::rate_us)
        .field("rate_us_text", &exit_setting::rate_us_text)
        .field("btn_s", &exit_setting::btn_s);
}

}  // namespace menus
