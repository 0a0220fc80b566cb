#include "fx/FxTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "fx/ToastExample.h"

namespace fx {

void registerFxTypes(engine::TypeRegistry& types) {
    types.add<ToastExample>("ToastExample").method("Toast", &ToastExample::Toast);
}

}  // namespace fx
