/*
 * Covers the scene with BG_loading and removes the cover after kCoverSeconds, a fixed time that
 * does not depend on any loading being finished.
 */
#include "menus/loadingHandle.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace menus {

void loadingHandle::start() {
    if (BG_loading) BG_loading->setActive(true);
    startRoutine(loading());
}

engine::Routine loadingHandle::loading() {
    co_await engine::WaitSeconds{kCoverSeconds};
    if (BG_loading) BG_loading->setActive(false);
}

void loadingHandle::bind(engine::Binder<loadingHandle>& binder) {
    binder.field("BG_loading", &loadingHandle::BG_loading);
}

}  // namespace menus
