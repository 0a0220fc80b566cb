#include "mission/destroy_enemy.h"

#include "engine/core/World.h"
#include "kits/ai/AICharacter.h"
#include "mission/ParentSearch.h"

namespace mission {

void destroy_enemy::start() { E_control = findInParents<kits::AICharacter>(gameObject()); }

void destroy_enemy::lateUpdate() {
    // Asked again every such frame; the world keeps the earliest request.
    if (E_control && E_control->currentHealth <= 0.0f) world().destroy(gameObject(), kRemovalDelay);
}

}  // namespace mission
