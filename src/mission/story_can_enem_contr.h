#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace mission {

// The continue button of the story panel: releases the story's enemies.
class story_can_enem_contr : public engine::Component {
public:
    static void bind(engine::Binder<story_can_enem_contr>& binder);

    engine::Ref<engine::GameObject> story_canvas;
    static inline bool active_enemies = false;
    static inline bool continuehogya = false;

    void story_continue();

protected:
    void start() override;
};

}  // namespace mission
