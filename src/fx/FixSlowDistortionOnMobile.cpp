/*
 * Copies the source picture to the destination through a hook on the camera's image event, added
 * in onEnable and removed in onDisable.
 */
#include "fx/FixSlowDistortionOnMobile.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace fx {

void FixSlowDistortionOnMobile::onEnable() {
    if (auto* camera = getComponent<engine::Camera>())
        hookId_ = camera->onRenderImage.add(*this, [this](engine::RenderTexture& src, engine::RenderTexture& dst) {
            OnRenderImage(src, dst);
        });
}

void FixSlowDistortionOnMobile::onDisable() {
    // An id of 0 means nothing was hooked, so there is nothing to remove.
    if (auto* camera = getComponent<engine::Camera>(); camera && hookId_ != 0) camera->onRenderImage.remove(hookId_);
    hookId_ = 0;
}

void FixSlowDistortionOnMobile::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (auto* system = world().system<engine::RenderSystem>()) system->blit(source, destination);
}

}  // namespace fx
