#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace menus {

// The briefing of the chosen mission, typed with a tick per character.
class MissonStatements : public engine::Component {
public:
    static void bind(engine::Binder<MissonStatements>& binder);

    std::int32_t currentLevel = 1;
    // Entry k is the briefing of mission k + 1.
    std::vector<std::string> missionStatements;
    float letterPause = 0.1f;
    engine::Ref<engine::Text> textcomp;
    engine::Ref<engine::AudioSource> tik;

protected:
    void start() override;
};

}  // namespace menus
