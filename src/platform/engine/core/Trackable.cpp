/*
 * Creates the shared anchor only when a handle first asks for it, so untracked objects need no
 * allocation.
 */
#include "engine/core/Trackable.h"

namespace engine {

Trackable::~Trackable() {
    if (anchor_) anchor_->target = nullptr;
}

const std::shared_ptr<Anchor>& Trackable::anchor() const {
    if (!anchor_) anchor_ = std::make_shared<Anchor>(Anchor{const_cast<Trackable*>(this)});
    return anchor_;
}

}  // namespace engine
