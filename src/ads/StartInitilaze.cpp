#include "ads/StartInitilaze.h"

#include "ads/AdPlacement.h"

namespace ads {

void StartInitilaze::start() {
    if (leavingAsDuplicate(*this)) return;
    // Loads do not wait for it, so its completion has nothing to do.
    networksOf(*this).first().initialize([] {});
}

}  // namespace ads
