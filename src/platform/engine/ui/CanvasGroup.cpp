/*
 * Exposes the group's alpha to scene files and other reflection users.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Binder.h"

namespace engine {

void CanvasGroup::bind(engine::Binder<CanvasGroup>& binder) { binder.field("alpha", &CanvasGroup::alpha); }

}  // namespace engine
