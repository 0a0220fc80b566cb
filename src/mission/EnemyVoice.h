#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"
#include "kits/ai/AICharacter.h"

namespace engine {
class AudioSource;
}

namespace mission {

// An enemy type's sounds: a call when it spots the hero, a blow when it
// strikes, a cry when it falls.
class EnemyVoice : public engine::Component {
public:
    static void bind(engine::Binder<EnemyVoice>& binder);

    engine::Ref<engine::AudioSource> alert;
    engine::Ref<engine::AudioSource> strike;
    engine::Ref<engine::AudioSource> fall;

protected:
    void start() override;
    void lateUpdate() override;

private:
    engine::Ref<kits::AICharacter> enemy_;
    kits::AICharacter::State last_ = kits::AICharacter::State::Idle;
};

}  // namespace mission
