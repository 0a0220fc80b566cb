#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "kits/navigation/NavAgent.h"
#include "kits/navigation/NavGeometry.h"
#include "kits/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

namespace navigation_test {

// A 40 m square floor whose top is at y = 0.
inline navigation::NavGeometry ground() {
    navigation::NavGeometry g;
    g.addBox({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 20.0f});
    return g;
}

// The floor with a 16 m wall across the middle (x in -8..8, z in -0.5..0.5).
constexpr glm::vec2 kWallHalf{8.0f, 0.5f};
inline navigation::NavGeometry groundWithWall() {
    navigation::NavGeometry g = ground();
    g.addBox({0.0f, 2.0f, 0.0f}, {kWallHalf.x, 2.0f, kWallHalf.y});
    return g;
}

struct NavWorld {
    test_support::TestWorld tw;
    navigation::NavigationSystem& nav = navigation::ensureNavigation(tw.world());

    navigation::NavAgent& spawn(const std::string& name, const glm::vec3& at) {
        engine::GameObject& o = tw->createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<navigation::NavAgent>();
    }

    // Frames until `done` holds (true) or `seconds` of game time pass (false);
    // `each` sees every frame.
    template <class Done, class Each>
    bool runUntil(Done done, double seconds, Each each) {
        const double end = tw->time().time + seconds;
        while (tw->time().time < end) {
            tw.frame();
            each();
            if (done()) return true;
        }
        return false;
    }
    template <class Done>
    bool runUntil(Done done, double seconds) {
        return runUntil(done, seconds, [] {});
    }
};

inline float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navigation_test
