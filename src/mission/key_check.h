#pragma once

#include "mission/PlayerTrigger.h"

namespace mission {

// The mission key: missions 1, 8 and 16 need it for victory.
class key_check : public PlayerTrigger {
protected:
    void heroEntered() override;
};

}  // namespace mission
