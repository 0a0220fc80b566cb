/*
 * Registers four components with the type registry under string names. The mirror also exposes
 * four settings as fields, and the toast exposes Toast as a method.
 */
#include "fx/FxTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "fx/AutoScrollVertical.h"
#include "fx/FixSlowDistortionOnMobile.h"
#include "fx/MagicMirror.h"
#include "fx/ToastExample.h"

namespace fx {

void registerFxTypes(engine::TypeRegistry& types) {
    // These names are plain strings, so renaming a C++ member does not change them.
    types.add<MagicMirror>("MagicMirror")
        .field("m_DisablePixelLights", &MagicMirror::m_DisablePixelLights)
        .field("m_TextureSize", &MagicMirror::m_TextureSize)
        .field("m_ClipPlaneOffset", &MagicMirror::m_ClipPlaneOffset)
        .field("m_ReflectLayers", &MagicMirror::m_ReflectLayers);
    // Both find what they need on their own object.
    types.add<AutoScrollVertical>("AutoScrollVertical");
    types.add<FixSlowDistortionOnMobile>("FixSlowDistortionOnMobile");
    types.add<ToastExample>("ToastExample").method("Toast", &ToastExample::Toast);
}

}  // namespace fx
