#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {
class MinimapMarker;
}

namespace mission {

// Releases a second enemy once the target of the minimap marker on this
// object is gone.
class Second_On : public engine::Component {
public:
    static void bind(engine::Binder<Second_On>& binder);

    engine::Ref<engine::GameObject> Second_Enemy;
    bool hogya = false;

protected:
    void start() override;
    void lateUpdate() override;

private:
    engine::Ref<kits::MinimapMarker> marker_;
};

}  // namespace mission
