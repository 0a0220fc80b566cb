#include "fx/FxTypes.h"

#include "engine/core/Binder.h"
#include "fx/AutoScrollVertical.h"
#include "fx/FixSlowDistortionOnMobile.h"
#include "fx/MagicMirror.h"
#include "fx/ToastExample.h"

namespace fx {

void registerFxTypes(engine::TypeRegistry& types) {
    types.add<MagicMirror>("MagicMirror");
    // Both find what they need on their own object.
    types.add<AutoScrollVertical>("AutoScrollVertical");
    types.add<FixSlowDistortionOnMobile>("FixSlowDistortionOnMobile");
    types.add<ToastExample>("ToastExample");
}

}  // namespace fx
