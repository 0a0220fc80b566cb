#include <gtest/gtest.h>

#include <vector>

#include "MissionWorld.h"
#include "hero/FlyingController.h"

namespace {

using content_test::MissionWorld;
using mission::EnemyCharacter;

// Mission 2 tells its story after three defeats: the rest of its enemies
// wait with the countdown and fight on once the player continues.
TEST(StoryInterlude, TheEnemiesWaitWithTheCountdown) {
    MissionWorld w;
    ASSERT_TRUE(w.open(2, 0)) << w.problems();
    ASSERT_TRUE(w.click("MenuCanvas/Instructions/Panel/Continue"));
    engine::GameObject& level = *w.object("Levels/Level2");
    std::vector<EnemyCharacter*> enemies = level.getComponentsInChildren<EnemyCharacter>();
    ASSERT_GT(enemies.size(), 3u);
    for (int i = 0; i < 3; ++i) enemies[i]->takeDamage(enemies[i]->maxHealth + 1.0f);
    w.advance(2.5);
    ASSERT_TRUE(w.shown("MenuCanvas/StoryPanel"));
    ASSERT_FALSE(level::vGameController::time_run);

    // The hero walks up to one still standing.
    EnemyCharacter& guard = *enemies[3];
    engine::GameObject& hero = *w.controller().Players[0];
    const glm::vec3 at = guard.transform().position();
    hero.transform().setPosition(at + guard.transform().forward() * 4.0f + glm::vec3(0, 0.5f, 0));
    auto& health = hero.getComponent<hero::FlyingController>()->currentHealth;
    const float before = health;
    w.advance(10.0);
    EXPECT_TRUE(guard.held());
    EXPECT_LT(glm::distance(guard.transform().position(), at), 0.05f) << "it holds its ground";
    EXPECT_GE(health, before) << "no hit while the story is up";

    ASSERT_TRUE(w.click("MenuCanvas/StoryPanel/Panel/Continue"));
    w.frame();
    EXPECT_TRUE(level::vGameController::time_run);
    EXPECT_FALSE(guard.held());
    w.advance(3.0);
    EXPECT_LT(health, before) << "the fight goes on";
}

}  // namespace
