/*
 * Shows BG_loading in start() and leaves a routine to hide it kCoverSeconds later; both steps skip
 * an empty reference.
 */
#include "menus/loadingHandle.h"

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

}  // namespace menus
