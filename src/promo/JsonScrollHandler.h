#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace promo {

// The scrolling list of promoted games: one copy of the template entry per
// wide image of the catalog, named by its index; a tap opens that game's
// store page. Builds once, on the first frame it is switched on.
class JsonScrollHandler : public engine::Component {
public:
    static void bind(engine::Binder<JsonScrollHandler>& binder);

    engine::Ref<engine::GameObject> ScrollViewContent;
    engine::Ref<engine::GameObject> Button_instantiate;
    engine::Ref<engine::GameObject> CP_Panel;
    // Canvas units from one entry to the next; the content grows to hold them.
    glm::vec2 entryStep{0.0f, -200.0f};

    void ClickOnScrollView();
    void Hide_CP();

protected:
    void start() override { startRoutine(LoadScrollView()); }

private:
    engine::Routine LoadScrollView();
    engine::GameObject& makeEntry(int index);
};

}  // namespace promo
