/*
 * Covers the life of scene objects: loading and switching scenes, keeping objects across loads,
 * delayed destruction, copying templates and prefabs, and button bindings. Scenes are given as
 * inline JSON, and the component types they name are registered before the first load. A requested
 * load takes effect only when a frame runs, so tests that call loadScene directly step a frame
 * before looking. Results are read from object lookups, references, the journal of lifecycle calls
 * and the calls noted by Handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "support/TestWorld.h"

using test_support::TestWorld;
using ::testing::ElementsAre;

namespace {

// Its references may point into the copied tree or out of it, which is what decides whether a copy
// remaps them. A speed that a file leaves out stays at 1, so an overridden value stands out.
struct Holder : engine::Component {
    engine::Ref<engine::GameObject> inner;
    engine::Ref<engine::GameObject> outer;
    engine::Ref<Holder> buddy;
    float speed = 1.0f;
    std::vector<std::string> names;
};

// The handlers take nothing, a whole number and a text, matching the bindings without "arg", with
// 3 and with "Loading". All of them note into one list, so the order across handlers can be
// checked.
struct Handler : engine::Component {
    std::vector<std::string> calls;
    void Press() { calls.push_back("Press"); }
    void Pick(int n) { calls.push_back("Pick " + std::to_string(n)); }
    void Go(std::string scene) { calls.push_back("Go " + scene); }
};

void registerSceneFixtures(engine::TypeRegistry& types) {
    engine_test::registerFixtures(types);
    types.add<Holder>("Holder")
        .field("inner", &Holder::inner)
        .field("outer", &Holder::outer)
        .field("buddy", &Holder::buddy)
        .field("speed", &Holder::speed)
        .field("names", &Holder::names);
    types.add<Handler>("Handler").method("Press", &Handler::Press).method("Pick", &Handler::Pick).method("Go",
                                                                                                       &Handler::Go);
}

const char* kMenu = R"({"objects": [
    {"name": "Music", "tag": "sound", "components": [{"type": "Recorder", "label": "music", "recordFrames": false}]},
    {"name": "Menu", "components": [{"type": "Recorder", "label": "menu", "recordFrames": false}]}
]})";
const char* kLevel = R"({"objects": [
    {"name": "Level", "components": [{"type": "Recorder", "label": "level", "recordFrames": false}]}
]})";

struct SceneLoading : ::testing::Test {
    // The order of adding sets the build indices: Menu is 0 and Level is 1.
    TestWorld tw{engine::InlineScenes().scene("Menu", kMenu).scene("Level", kLevel)};
    // Taken from the world in tw, so it must be declared after it.
    engine_test::Journal& journal = engine_test::journalOf(tw.world());
    SceneLoading() { registerSceneFixtures(tw->types()); }
};

TEST_F(SceneLoading, ALoadTakesEffectNextFrameAndKeptObjectsSurvive) {
    tw->loadScene(0);
    EXPECT_EQ(tw->find("Menu"), nullptr) << "nothing happens before the next frame";
    tw.frame();
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    // A Ref rather than a plain pointer, because it turns false when its object is destroyed and
    // can be tested after the load.
    engine::Ref<engine::GameObject> music(tw->find("Music"));
    tw->keepAcrossLoads(*music);
    // Drops the entries from Menu's own start, leaving only what the switch causes.
    journal.clear();

    tw->loadScene("Level");
    tw.frame();
    EXPECT_EQ(tw->activeSceneName(), "Level");
    EXPECT_EQ(tw->activeSceneIndex(), 1);
    EXPECT_TRUE(music) << "kept across the load";
    EXPECT_EQ(tw->find("Menu"), nullptr);
    // The old scene is torn down completely before the new one wakes. Music has a recorder too, so
    // the absence of any "music" entry shows that a kept object is neither disabled nor started
    // again.
    EXPECT_THAT(journal.take(), ElementsAre("menu.onDisable", "menu.onDestroy", "level.awake", "level.onEnable",
                                            "level.start"));
}

TEST_F(SceneLoading, AnUnknownSceneIsAnErrorAndTheCurrentSceneStays) {
    tw.load("Menu");
    tw->loadScene("Nowhere");
    // Only indices 0 and 1 exist. Neither bad request may leave a load pending that the next frame
    // would carry out.
    tw->loadScene(7);
    tw.frame();
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    EXPECT_NE(tw->find("Menu"), nullptr);
    EXPECT_TRUE(tw.log().contains("unknown scene 'Nowhere'"));
    EXPECT_TRUE(tw.log().contains("no scene at build index 7"));
}

TEST(PersistentObjects, AFreshDuplicateFindsTheKeptOneAndRemovesItself) {
    // The game's persistence guard: counts active objects of its tag when
    // created, and marks its object to survive when the scene starts.
    struct Guard : engine::Component {
        // The search includes the object that is just waking: it counts 1 on the first visit and 2
        // on the return, when the kept object is there as well. The newcomer is therefore the one
        // that removes itself.
        void awake() override {
            if (world().findAllWithTag(gameObject().tag()).size() >= 2) world().destroy(gameObject());
        }
        void start() override { world().keepAcrossLoads(gameObject()); }
    };
    TestWorld tw{engine::InlineScenes()
                     .scene("Hub", R"({"objects": [{"name": "Music", "tag": "sound", "components": [{"type": "Guard"}]}]})")
                     .scene("Other", R"({"objects": []})")};
    tw->types().add<Guard>("Guard");
    tw.load("Hub");
    // Later used only for comparing addresses, never dereferenced, so it would do no harm if the
    // object had gone.
    engine::GameObject* first = tw->findWithTag("sound");
    tw.load("Other");
    tw.load("Hub");
    std::vector<engine::GameObject*> found = tw->findAllWithTag("sound");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), first) << "the one from the first visit stays";
    EXPECT_EQ(tw->rootCount(), 1u) << "the duplicate is gone by the end of the frame it was created in";
}

TEST(DelayedDestroy, CountsGameTimeAndTheEarliestRequestWins) {
    TestWorld tw;
    engine::Ref<engine::GameObject> a(tw->createObject("A"));
    engine::Ref<engine::GameObject> b(tw->createObject("B"));
    tw->destroy(*a, 1.0);
    tw->destroy(*b, 5.0);
    tw->destroy(*b, 0.5);
    // A later request for 3 s must not push back the 0.5 s one. The shortest of 5, 0.5 and 3 falls
    // due at frame 30, so b is still there after 29 frames.
    tw->destroy(*b, 3.0);
    tw.frames(29);
    EXPECT_TRUE(b);
    tw.frame();
    EXPECT_FALSE(b) << "0.5 s after the request";
    // Halves game time from here on. The request for a has used 0.5 s; 0.9 real seconds add 0.45,
    // giving 0.95, and 0.2 more add 0.1, giving 1.05, past the target of 1.
    tw->setTimeScale(0.5);
    tw.advance(0.9);
    EXPECT_TRUE(a) << "0.5 + 0.45 game seconds";
    tw.advance(0.2);
    EXPECT_FALSE(a);
}

struct Templates : ::testing::Test {
    // Target and Template are the roots 0 and 1. Inside the prefab, paths begin with its own root
    // name, as in "Crate/Lid", even though the scene renames that instance to Placed; the
    // override's path "Lid" starts below the instance's root instead.
    TestWorld tw{engine::InlineScenes()
                     .scene("Main", R"({"objects": [
        {"name": "Target"},
        {"name": "Template", "active": false, "components": [
            {"type": "Holder", "inner": "Template/Part", "outer": "Target", "buddy": "Template/Part",
             "speed": 7.5, "names": ["x", "y"]}],
         "children": [{"name": "Part", "components": [{"type": "Holder", "outer": "Template"}]}]},
        {"name": "Spawner", "components": [{"type": "Holder", "inner": {"prefab": "props/crate"}}]},
        {"name": "Placed", "prefab": "props/crate", "position": [3, 0, 0],
         "overrides": [{"path": "Lid", "component": "Holder", "fields": {"speed": 2, "outer": "Target"}}]}
    ]})")
                     .prefab("props/crate", R"({"name": "Crate", "tag": "crate", "components": [
        {"type": "Holder", "inner": "Crate/Lid", "speed": 3}],
        "children": [{"name": "Lid", "components": [{"type": "Holder", "outer": "Crate"}]}]})")};
    Templates() {
        // Has to come before the load, since the scene names Holder and gives values to its
        // fields.
        registerSceneFixtures(tw->types());
        tw.load("Main");
    }
};

TEST_F(Templates, ACopyKeepsFieldValuesAndRemapsReferencesIntoItself) {
    // Fetched by position in the scene's list of roots; the assertion below catches a scene whose
    // order has changed.
    engine::GameObject& original = tw->root(1);
    ASSERT_EQ(original.name(), "Template");
    engine::GameObject& copy = tw->instantiate(original, {1, 2, 3}, engine::quatFromEuler({0, 90, 0}));
    EXPECT_FALSE(copy.activeSelf()) << "a copy of an inactive template is inactive too";
    copy.setActive(true);
    Holder& h = *copy.getComponent<Holder>();
    engine::GameObject& part = *copy.findChild("Part");
    // Compared by address, because the original's Part has the same name and an equal name would
    // prove nothing.
    EXPECT_EQ(h.inner.get(), &part) << "inner reference points into the copy";
    EXPECT_EQ(h.buddy.get(), part.getComponent<Holder>());
    EXPECT_EQ(h.outer.get(), tw->find("Target")) << "outside references stay";
    EXPECT_EQ(part.getComponent<Holder>()->outer.get(), &copy) << "a child's reference to the root remaps too";
    EXPECT_FLOAT_EQ(h.speed, 7.5f);
    EXPECT_THAT(h.names, ElementsAre("x", "y"));
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    // Everything else is copied, but identity is not: the two objects must remain distinguishable.
    EXPECT_NE(copy.instanceId(), original.instanceId());
}

TEST_F(Templates, PrefabFilesServeAsTemplatesAndAsSceneInstancesWithOverrides) {
    Holder& spawner = *tw->find("Spawner")->getComponent<Holder>();
    // Stops the test here if the prefab reference stayed empty, since it is dereferenced below.
    ASSERT_TRUE(spawner.inner);
    EXPECT_EQ(tw->find("Crate"), nullptr) << "a prefab template is never active itself";
    engine::GameObject& crate = tw->instantiate(*spawner.inner, {0, 0, 5}, {});
    EXPECT_TRUE(crate.activeInHierarchy());
    EXPECT_EQ(crate.tag(), "crate");
    EXPECT_EQ(crate.getComponent<Holder>()->inner.get(), crate.findChild("Lid"));
    // Placed and the new crate both carry the tag, and so does the template. The template is not
    // found, and Placed was there before the crate was made.
    EXPECT_EQ(tw->findWithTag("crate"), tw->find("Placed")) << "the scene's instance comes first";

    engine::GameObject& placed = *tw->find("Placed");
    EXPECT_EQ(placed.transform().position(), glm::vec3(3, 0, 0));
    Holder& lid = *placed.findChild("Lid")->getComponent<Holder>();
    // The prefab's Lid names no speed, so without the override this would be the default 1.
    EXPECT_FLOAT_EQ(lid.speed, 2.0f);
    // The prefab itself points this field at its own root, and the override replaces that with an
    // object outside the prefab.
    EXPECT_EQ(lid.outer.get(), tw->find("Target")) << "an override's reference resolves in the scene";
    EXPECT_EQ(placed.getComponent<Holder>()->inner.get(), placed.findChild("Lid"));
}

TEST(Buttons, ClicksCallTheHandlersBoundInTheSceneFile) {
    TestWorld tw{engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Controller", "components": [{"type": "Handler"}]},
        {"name": "Canvas", "children": [
            {"name": "Play", "components": [{"type": "Button", "onClick": [
                {"target": "Controller", "component": "Handler", "method": "Press"},
                {"target": "Controller", "component": "Handler", "method": "Pick", "arg": 3},
                {"target": "Controller", "component": "Handler", "method": "Go", "arg": "Loading"}]}]},
            {"name": "Locked", "components": [{"type": "Button", "interactable": false, "onClick": [
                {"target": "Controller", "component": "Handler", "method": "Press"}]}]}
        ]}
    ]})")};
    registerSceneFixtures(tw->types());
    tw.load("Main");
    Handler& handler = *tw->find("Controller")->getComponent<Handler>();
    EXPECT_TRUE(tw.click("Canvas/Play"));
    // True means that the button was found, not that its handlers ran: this one is not
    // interactable.
    EXPECT_TRUE(tw.click("Canvas/Locked"));
    tw->find("Canvas/Play")->setActive(false);
    EXPECT_FALSE(tw.click("Canvas/Play")) << "an inactive button cannot be found to click";
    // The calls follow the order of the bindings in the file. A single "Press" shows that neither
    // the locked button nor the click on the inactive one reached the handler.
    EXPECT_THAT(handler.calls, ElementsAre("Press", "Pick 3", "Go Loading"));
}

}  // namespace
