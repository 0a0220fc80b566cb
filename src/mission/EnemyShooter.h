#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
}

namespace mission {

class EnemyCharacter;

// A ranged enemy's gun: while its enemy chases or fights the hero and the
// hero is in range, it fires a copy of `bullet` at the hero's chest every
// `fireInterval` seconds. The shot flies straight, so a roll or a wall
// between the two avoids it.
class EnemyShooter : public engine::Component {
public:
    static void bind(engine::Binder<EnemyShooter>& binder);

    // An inactive child carrying an EnemyBullet; copies fly, it stays.
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::AudioSource> shot;
    float range = 60.0f;
    float fireInterval = 2.5f;
    float bulletSpeed = 40.0f;
    // Where the shot leaves, above the enemy's feet, and where it aims on the hero.
    float muzzleHeight = 5.0f;
    float aimHeight = 6.0f;

    int shotsFired() const { return shots_; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void fire(const engine::GameObject& target);

    engine::Ref<EnemyCharacter> enemy_;
    double reloadIn_ = 0.0;
    int shots_ = 0;
};

}  // namespace mission
