#pragma once

#include "engine/core/Component.h"

namespace ads {

// Initialises the first network once, when its scene starts.
class StartInitilaze : public engine::Component {
protected:
    void start() override;
};

}  // namespace ads
