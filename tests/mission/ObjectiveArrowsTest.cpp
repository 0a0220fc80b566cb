/*
 * Checks where ObjectiveArrows puts its arrow, and when it hides it, by moving one target round a
 * fixed camera. Arrowed builds and loads the scene in its constructor; a test then changes the
 * key, lets a frame run so that the arrow is worked out anew, and reads the arrow's active state,
 * text and anchored position. The arrow starts inactive in the scene, so seeing it at all is the
 * component's doing.
 */
#include <gtest/gtest.h>

#include "MissionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/ObjectiveArrows.h"

namespace {

using mission_test::MissionWorld;

// A camera at the origin looking along +z, a canvas with one arrow, and a
// pickup whose trigger the arrow points at.
struct Arrowed : MissionWorld {
    Arrowed()
        : MissionWorld(R"([
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Key", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "ObjectiveArrows", "targets": ["Key"], "names": ["KEY"], "arrows": ["Canvas/Arrow"],
             "cameras": ["Camera"], "edgeMargin": 100, "topMargin": 100, "aimHeight": 0}],
         "children": [{"name": "Arrow", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
    ])") {
        engine::registerRenderTypes(tw->types());
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(load());
    }
    void keyAt(const glm::vec3& p) {
        at("Key").transform().setPosition(p);
        tw.frame();
    }
    engine::GameObject& arrow() { return at("Canvas/Arrow"); }
    std::string text() { return get<engine::Text>("Canvas/Arrow").text; }
    glm::vec2 place() { return get<engine::RectTransform>("Canvas/Arrow").anchoredPosition; }
};

TEST(ObjectiveArrows, AnObjectOffThePictureHasAnArrowAtTheEdgeOnItsSide) {
    Arrowed w;
    const glm::vec2 half = engine::Canvas::kReferenceSize * 0.5f;
    struct Case {
        const char* where;
        glm::vec3 at;
        bool shown;
        const char* text;
        glm::vec2 place;  // -1..1 of the room to the edges; unused when not shown
    };
    // 200 across at 40 ahead is about 79 degrees off the camera's axis, far outside a view of 60.
    // Behind the camera a slight offset to the right still gives the right edge, and with no
    // sideways offset the arrow goes to the bottom.
    const Case cases[] = {
        {"ahead", {0, 0, 40}, false, "", {}},
        {"far right", {200, 0, 40}, true, "KEY >", {1, 0}},
        {"far left", {-200, 0, 40}, true, "< KEY", {-1, 0}},
        {"high up", {0, 300, 40}, true, "^ KEY", {0, 1}},
        {"behind, a little right", {10, 0, -40}, true, "KEY >", {1, 0}},
        {"right behind", {0, 0, -40}, true, "KEY v", {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        w.keyAt(c.at);
        EXPECT_EQ(w.arrow().activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(w.text(), c.text);
        // Both margins are 100, so the arrow's centre may go up to half the canvas less 100 from
        // the middle. A 0 in place means that axis is not compared with an exact value; the height
        // is still held within the room below.
        const glm::vec2 room = half - glm::vec2(100.0f);
        if (c.place.x != 0.0f) {
            EXPECT_NEAR(w.place().x, c.place.x * room.x, 1.0f);
        }
        if (c.place.y != 0.0f) {
            EXPECT_NEAR(w.place().y, c.place.y * room.y, 1.0f);
        }
        EXPECT_LE(std::abs(w.place().y), room.y + 0.5f);
    }
}

TEST(ObjectiveArrows, AReachedOrPutAwayObjectHasNoArrow) {
    Arrowed w;
    w.keyAt({200, 0, 40});
    ASSERT_TRUE(w.arrow().activeSelf());
    w.get<engine::BoxCollider>("Key").setEnabled(false);
    w.tw.frame();
    EXPECT_FALSE(w.arrow().activeSelf()) << "its trigger is spent";
    // The trigger is switched on again first, so that only the inactive object can account for the
    // arrow being hidden.
    w.get<engine::BoxCollider>("Key").setEnabled(true);
    w.at("Key").setActive(false);
    w.tw.frame();
    EXPECT_FALSE(w.arrow().activeSelf()) << "picked up";
}

}  // namespace
