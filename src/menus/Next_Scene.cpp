/*
 * Requests the big banner, waits kWaitSeconds in a routine, then loads Next_Scene_Name. The banner
 * is hidden before the load so that it does not stay over the next scene.
 */
#include "menus/Next_Scene.h"

#include "ads/AdRequestPoints.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace menus {

void Next_Scene::start() {
    ads::RequestBigBannerAd(world());
    startRoutine(Scene_To_Load());
}

engine::Routine Next_Scene::Scene_To_Load() {
    co_await engine::WaitSeconds{kWaitSeconds};
    ads::HideBigBanner(world());
    world().loadScene(Next_Scene_Name);
}

void Next_Scene::bind(engine::Binder<Next_Scene>& binder) {
    binder.field("Next_Scene_Name", &Next_Scene::Next_Scene_Name);
}

}  // namespace menus
