#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace promo {

// Shows its scene's promotion button only when a catalog was parsed earlier
// in this run; it looks once, when the scene starts.
class cpchecking : public engine::Component {
public:
    static void bind(engine::Binder<cpchecking>& binder);

    engine::Ref<engine::GameObject> Cp;

protected:
    void start() override;
};

}  // namespace promo
