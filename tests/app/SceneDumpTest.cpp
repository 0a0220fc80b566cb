/*
 * Checks two JSON writers: the dump of a loaded world and the schema of the registered types. For
 * the dump, a Gadget's JSON is set into a fixed scene, loaded into a fresh world, dumped and
 * parsed again, so a test can compare single values or feed the fields back in for a round trip.
 * The schema tests need no world, only a type registry. Switch and Dimmer add a base and a
 * subclass to show how fields, methods and rules are inherited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Binder.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/TypeSchema.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::json;

// A field of each kind the writers handle.
struct Gadget : engine::Component {
    bool armed = false;
    int charges = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    // glm's constructor takes w first, so this is the identity rotation, which the schema shows as
    // [0, 0, 0] degrees.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::GameObject> partner;
    engine::Ref<engine::Text> caption;
    std::vector<float> steps;
    engine::SceneEvent onFire;
    void Fire(int) {}
};

// The order of the fields here is their order in the schema. The schema test lists the kinds in
// this order and reads turn at index 5 and partner at index 6, so adding or moving a field means
// changing that test.
void registerGadget(engine::TypeRegistry& types) {
    types.add<Gadget>("Gadget")
        .field("armed", &Gadget::armed)
        .field("charges", &Gadget::charges)
        .field("speed", &Gadget::speed)
        .field("label", &Gadget::label)
        .field("offset", &Gadget::offset)
        .field("turn", &Gadget::turn)
        .field("partner", &Gadget::partner)
        .field("caption", &Gadget::caption)
        .field("steps", &Gadget::steps)
        .field("onFire", &Gadget::onFire)
        .method("Fire", &Gadget::Fire);
}

// partner and caption hold the same path but resolve differently: one to the object Arm, the other
// to the Text component on it.
const char* kGadgetFields = R"({"type": "Gadget", "armed": true, "charges": -3, "speed": 0.1, "label": "gate",
  "offset": [1.5, 0, -2], "turn": [0, 90, 0], "partner": "Base/Arm", "caption": "Base/Arm",
  "steps": [0.25, 4], "onFire": [{"target": "Base", "component": "Gadget", "method": "Fire", "arg": 2}]})";

// The text is pasted in unquoted, so it must be one complete JSON object. Arm has to carry a Text,
// or caption would have nothing to refer to.
std::string sceneWith(const std::string& gadget) {
    return R"({"objects": [
  {"name": "Base", "tag": "Player", "layer": 8, "position": [1, 2, 3], "components": [)" +
           gadget + R"(],
   "children": [{"name": "Arm", "active": false, "components": [
     {"type": "Text", "text": "hi", "horizontalAlignment": "right"}]}]}
]})";
}

// The result is a parsed copy, so it stays usable after the world is gone at the end of the call.
Json dumpOf(const std::string& scene) {
    test_support::TestWorld tw{engine::InlineScenes().scene("S", scene)};
    registerGadget(tw->types());
    tw.load("S");
    // A load error fails the test here, where otherwise it might show only as a puzzling value in
    // the dump.
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0);
    return Json::parse(engine::dumpScene(tw.world()));
}

// Returns a reference into the dump, which must outlive it. On a miss the failure is recorded and
// a static null is returned, so the reference still points at something.
const Json& objectAt(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"])
        if (object["path"] == path) return object;
    ADD_FAILURE() << "no " << path;
    static const Json none;
    return none;
}

TEST(SceneDump, WritesObjectsComponentsAndFieldValues) {
    const Json dump = dumpOf(sceneWith(kGadgetFields));
    EXPECT_EQ(dump["scene"], "S");
    const Json& base = objectAt(dump, "Base");
    EXPECT_EQ(base["tag"], "Player");
    EXPECT_EQ(base["layer"], 8);
    EXPECT_EQ(base["activeSelf"], true);
    EXPECT_EQ(base["position"], Json::parse("[1, 2, 3]"));
    const Json& arm = objectAt(dump, "Base/Arm");
    // Inactive objects are dumped as well; Arm is found although the scene switches it off.
    EXPECT_EQ(arm["activeSelf"], false);
    EXPECT_EQ(arm["activeInHierarchy"], false);
    EXPECT_EQ(arm["components"][0]["type"], "Text");
    EXPECT_EQ(arm["components"][0]["fields"]["horizontalAlignment"], "right");

    const Json& gadget = base["components"][0];
    EXPECT_EQ(gadget["type"], "Gadget");
    EXPECT_EQ(gadget["enabled"], true);
    const Json& f = gadget["fields"];
    EXPECT_EQ(f["armed"], true);
    EXPECT_EQ(f["charges"], -3);
    // Compared as text, because the nearest float to 0.1, widened to a double, would print as
    // 0.10000000149011612.
    EXPECT_EQ(f["speed"].dump(), "0.1") << "floats in their shortest form";
    EXPECT_EQ(f["label"], "gate");
    EXPECT_EQ(f["offset"], Json::parse("[1.5, 0, -2]"));
    // The angle goes from degrees to a quaternion and back, so it returns close to 90 but not
    // always exactly.
    EXPECT_NEAR(f["turn"][1].get<double>(), 90.0, 1e-3);
    EXPECT_EQ(f["partner"], "Base/Arm");
    EXPECT_EQ(f["caption"], "Base/Arm");
    EXPECT_EQ(f["steps"], Json::parse("[0.25, 4]"));
    EXPECT_EQ(f["onFire"], Json::parse(R"([{"target": "Base", "component": "Gadget", "method": "Fire", "arg": 2}])"));
}

// What the dump writes for a component, a scene file reads back as the same.
TEST(SceneDump, WritesFieldsAsSceneFilesReadThem) {
    // The temporary dump lives until the end of this statement, so the component has to be copied
    // out; a reference would dangle on the next line.
    const Json first = objectAt(dumpOf(sceneWith(kGadgetFields)), "Base")["components"][0];
    // A scene file keeps a component's type beside its fields in one object, while the dump keeps
    // them apart. Adding the type to the fields gives the form the loader reads.
    Json reread = first["fields"];
    reread["type"] = "Gadget";
    const Json second = objectAt(dumpOf(sceneWith(reread.dump())), "Base")["components"][0];
    EXPECT_EQ(second, first);
}

TEST(SceneDump, WritesMissingReferencesAsNull) {
    const Json dump = dumpOf(sceneWith(R"({"type": "Gadget"})"));
    const Json& f = objectAt(dump, "Base")["components"][0]["fields"];
    EXPECT_TRUE(f["partner"].is_null());
    EXPECT_TRUE(f["caption"].is_null());
    // An event without handlers is an empty list, unlike an unset reference, which is null.
    EXPECT_EQ(f["onFire"], Json::array());
}

// A base binding its own fields and rule, and a subclass naming it by type.
struct Switch : engine::Component {
    static void bind(engine::Binder<Switch>& binder) {
        // A rule returns an empty string when the component is valid and the message otherwise.
        binder.field("on", &Switch::on).method("Flip", &Switch::Flip).validate([](const Switch& s) {
            return s.on ? std::string() : std::string("a switch starts on");
        });
    }
    bool on = true;
    void Flip() { on = !on; }
};

struct Dimmer : Switch {
    static void bind(engine::Binder<Dimmer>& binder) {
        // base<Switch>() comes first, which puts the inherited "on" ahead of "level" in the
        // schema.
        binder.base<Switch>().field("level", &Dimmer::level).validate([](const Dimmer& d) {
            return d.level <= 1.0f ? std::string() : std::string("level above 1");
        });
    }
    float level = 0.5f;
};

// Returns a copy, unlike objectAt, so a miss can simply give a null value.
Json schemaEntry(const Json& schema, const std::string& name) {
    for (const Json& t : schema["types"])
        if (t["name"] == name) return t;
    ADD_FAILURE() << "no type " << name;
    return {};
}

TEST(TypeSchema, ListsEachTypeWithItsBaseFieldsDefaultsAndHandlers) {
    engine::TypeRegistry types;
    registerGadget(types);
    types.add<engine::Text>("Text");
    types.add<Switch>("Switch");
    types.add<Dimmer>("Dimmer");
    const Json schema = engine::typeSchema(types);
    ASSERT_EQ(schema["types"].size(), 4u);
    // Dimmer was registered last, so finding it first shows the list is sorted and not in order of
    // registration.
    EXPECT_EQ(schema["types"][0]["name"], "Dimmer") << "sorted by name";

    const Json gadget = schemaEntry(schema, "Gadget");
    EXPECT_TRUE(gadget["base"].is_null());
    std::vector<std::string> kinds;
    for (const Json& f : gadget["fields"]) kinds.push_back(f["type"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"bool", "int", "float", "string", "vec3", "rotation", "object",
                                               "ref Text", "[float]", "event"}));
    EXPECT_EQ(gadget["fields"][5]["default"], Json::parse("[0, 0, 0]")) << "a rotation in Euler degrees";
    EXPECT_TRUE(gadget["fields"][6]["default"].is_null());
    EXPECT_EQ(gadget["methods"], Json::parse(R"([{"name": "Fire", "arg": "int"}])"));

    const Json dimmer = schemaEntry(schema, "Dimmer");
    EXPECT_EQ(dimmer["base"], "Switch");
    EXPECT_EQ(dimmer["fields"], Json::parse(R"([{"name": "on", "type": "bool", "default": true},
                                                {"name": "level", "type": "float", "default": 0.5}])"));
    // Flip is bound only in Switch, yet the subclass lists it; a handler without a parameter has
    // the argument "none".
    EXPECT_EQ(dimmer["methods"], Json::parse(R"([{"name": "Flip", "arg": "none"}])"));
    const Json text = schemaEntry(schema, "Text");
    // Index 3 depends on the order in which Text registers its own fields.
    EXPECT_EQ(text["fields"][3]["type"], "enum left|center|right");
}

// The base's rule runs first, then the class's own; both fail the load.
TEST(TypeSchema, ABaseRuleAndTheClassRuleBothHold) {
    engine::TypeRegistry types;
    types.add<Dimmer>("Dimmer");
    const engine::TypeInfo* dimmer = types.find("Dimmer");
    ASSERT_NE(dimmer, nullptr);
    Dimmer d;
    EXPECT_EQ(dimmer->validate(d), "");
    d.level = 2.0f;
    EXPECT_EQ(dimmer->validate(d), "level above 1");
    // The level is still 2.0, so both rules now fail, and only the base's message comes back.
    d.on = false;
    EXPECT_EQ(dimmer->validate(d), "a switch starts on");
}

}  // namespace
