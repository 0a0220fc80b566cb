/*
 * Builds one JSON document from the world's clock and state and a flat list of its objects.
 * dumpScene starts a recursive walk at each root, and each object's entry gathers its components
 * through the field writers registered with their types. It only reads the world.
 */
#include "engine/scene/SceneDump.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

namespace {

Json componentJson(const Component& component) {
    const TypeInfo& type = component.typeInfo();
    Json fields = Json::object();
    // Indexing with a new name inserts a null member, which the field's writer then fills in
    // place.
    for (const FieldInfo& field : type.fields) field.write(component, fields[field.name]);
    return {{"type", type.name}, {"enabled", component.enabled()}, {"fields", std::move(fields)}};
}

// Appends the object before its children, so a parent precedes its descendants. The list isn't
// nested; the path is what shows the hierarchy.
void addObject(const GameObject& object, Json& out) {
    const Transform& t = object.transform();
    Json components = Json::array();
    for (std::size_t i = 0; i < object.componentCount(); ++i) components.push_back(componentJson(object.component(i)));
    out.push_back({{"path", object.path()},
                   {"tag", object.tag()},
                   {"layer", object.layer()},
                   {"activeSelf", object.activeSelf()},
                   {"activeInHierarchy", object.activeInHierarchy()},
                   {"position", writeValue(t.position())},
                   {"rotation", writeValue(t.eulerAngles())},
                   {"scale", writeValue(t.localScale())},
                   {"components", std::move(components)}});
    for (std::size_t i = 0; i < object.childCount(); ++i) addObject(object.child(i), out);
}

}  // namespace

std::string dumpScene(const World& world) {
    Json objects = Json::array();
    for (std::size_t i = 0; i < world.rootCount(); ++i) addObject(world.root(i), objects);
    const Time& time = world.time();
    const Json dump = {{"scene", world.activeSceneName()},
                       {"time", time.time},
                       {"unscaledTime", time.unscaledTime},
                       {"timeScale", time.timeScale},
                       {"gamePaused", world.gamePaused()},
                       {"frame", time.frameCount},
                       {"objects", std::move(objects)}};
    // Indents by one space per level. The JSON library throws if a text, such as an object's tag,
    // isn't valid UTF-8.
    return dump.dump(1) + "\n";
}

}  // namespace engine
