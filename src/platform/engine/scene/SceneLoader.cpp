/*
 * Builds object trees from scene and prefab JSON in two passes. The first walks the JSON
 * recursively, creates or copies objects, attaches components and reads their fields; a field that
 * refers to a scene object by path only queues a callback. The second runs those callbacks once
 * the whole tree exists, then applies the validation rules of the component types. The place being
 * read is tracked along the way so that an error can name it. A builder serves one file: it hands
 * its roots over at the end, and frees them if an error is thrown first.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFiles.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

namespace {
// The full set of keys an object may have. Any other key fails the load, so a misspelt one is
// reported instead of being ignored.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",   "layer",      "active",
                                                        "position", "rotation", "scale",   "components",
                                                        "children", "prefab", "overrides"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path", "component", "fields"};

// Objects nest at most this deep in one file; building is recursive.
constexpr int kMaxObjectDepth = 64;
}  // namespace

// One file being built. Friend of GameObject: it attaches components without
// waking them.
class SceneBuilder final : public FieldContext {
public:
    SceneBuilder(World& world, std::string label) : world_(world), label_(std::move(label)) {}

    std::vector<std::unique_ptr<GameObject>> buildScene(const Json& doc) {
        if (!doc.is_object()) fail("a scene file holds an object with \"objects\"");
        for (const auto& [key, value] : doc.items())
            if (key != "objects") fail("unknown key \"" + key + "\" at the top of the scene");
        if (!doc.contains("objects") || !doc["objects"].is_array()) fail("\"objects\" must be an array");
        guarded([&] {
            // The roots must be in roots_ before resolveAll runs, because paths are looked up from
            // there. This also lets a reference name an object that comes later in the file.
            for (const Json& desc : doc["objects"]) roots_.push_back(buildObject(desc, "", nullptr, 1));
            resolveAll();
        });
        // Only the owning pointers move. The objects keep their addresses, so parent pointers and
        // resolved references stay valid.
        return std::move(roots_);
    }

    std::unique_ptr<GameObject> buildPrefab(const Json& doc) {
        guarded([&] {
            // The prefab's own root is the single entry in roots_, so paths inside a prefab file
            // start with that root's name.
            roots_.push_back(buildObject(doc, "", nullptr, 1));
            resolveAll();
        });
        return std::move(roots_.front());
    }

    void resolveObject(const std::string& path, std::function<void(GameObject&)> assign) override {
        // Keeps a copy of the current place, because by the time the path is looked up the reader
        // has moved on to other objects.
        deferred_.push_back({path, std::move(assign), here_});
    }

    GameObject& prefabAsset(const std::string& name) override {
        try {
            return world_.prefabAsset(name);
        } catch (const ContentError& e) {
            // Wraps the prefab's own error in the place of this file that asked for it, so the
            // message leads from the user of the prefab to the fault inside it.
            fail(std::string("prefab '") + name + "' cannot be used: " + e.what());
        }
    }

    const TypeInfo* typeNamed(std::string_view name) const override { return world_.types().find(name); }
    const TypeInfo* typeOf(std::type_index type) const override { return world_.types().find(type); }

    // Empty parts of the place are left out. A bad field can read: Scene: [label] object 'A/B',
    // component 'C', field 'd': unknown field.
    [[noreturn]] void fail(const std::string& message) const override {
        std::string where = "Scene: [" + label_ + "]";
        if (!here_.object.empty()) where += " object '" + here_.object + "'";
        if (!here_.component.empty()) where += ", component '" + here_.component + "'";
        if (!here_.field.empty()) where += ", field '" + here_.field + "'";
        throw ContentError(where + ": " + message);
    }

private:
    struct Location {
        std::string object;
        std::string component;
        std::string field;
    };
    // A reference waiting for its target. The callback may hold a reference to the field it fills,
    // so the component and any list element around that field must not move or be destroyed before
    // resolveAll has run.
    struct Deferred {
        std::string path;
        std::function<void(GameObject&)> assign;
        Location at;
    };

    // A JSON library error that a check missed still fails the load at the
    // place being read, never escapes as another exception.
    template <class Build>
    void guarded(Build build) {
        try {
            build();
        } catch (const Json::exception& e) {
            fail(std::string("unreadable value: ") + e.what());
        }
    }

    std::unique_ptr<GameObject> buildObject(const Json& desc, const std::string& parentPath, GameObject* parent,
                                            int depth);
    void readTransform(GameObject& object, const Json& desc);
    void readComponents(GameObject& object, const Json& list);
    void readFields(Component& component, const Json& desc, bool skipOwnKeys);
    void applyOverrides(GameObject& instance, const Json& list);
    GameObject& resolvePath(const std::string& path);
    void resolveAll();
    void validateTree(GameObject& object);

    // Reads an optional key. Callers pass the object's current value as the fallback, so a prefab
    // copy keeps the template's setting where the file is silent. The field name stays set during
    // the read so that a failure names the key, and is cleared afterwards so that later errors do
    // not blame it.
    template <class T>
    T value(const Json& desc, const char* key, T fallback) {
        if (!desc.contains(key)) return fallback;
        here_.field = key;
        T out = fallback;
        readValue(out, desc[key], *this);
        here_.field.clear();
        return out;
    }

    World& world_;
    std::string label_;
    // The place fail reports. Code that goes on to another object, component or field has to
    // update it first, and restore it after a nested step has changed it.
    Location here_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Deferred> deferred_;
};

// Creates one object with its whole subtree. The steps build on each other: the prefab copy comes
// first, the object's own settings and the overrides change that copy, and the file's components
// and children are then added to those the prefab brought along.
std::unique_ptr<GameObject> SceneBuilder::buildObject(const Json& desc, const std::string& parentPath,
                                                      GameObject* parent, int depth) {
    // The object has no valid name yet, so an error up to this point is reported at its parent.
    here_ = {parentPath, "", ""};
    // Roots start at depth 1, so 64 nested levels pass and the 65th fails. The check comes before
    // any recursion into children.
    if (depth > kMaxObjectDepth)
        fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!desc.is_object()) fail("an object must be a JSON object");
    if (!desc.contains("name") || !desc["name"].is_string() || desc["name"].get<std::string>().empty())
        fail("an object needs a \"name\" text");
    const std::string name = desc["name"].get<std::string>();
    // The slash separates the segments of a path, so a name holding one could never be found by
    // resolvePath.
    if (name.find('/') != std::string::npos) fail("object name '" + printable(name) + "' must not contain '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    here_ = {path, "", ""};
    for (const auto& [key, v] : desc.items())
        if (!kObjectKeys.contains(key)) fail("unknown key \"" + printable(key) + "\"");

    std::unique_ptr<GameObject> object;
    if (desc.contains("prefab")) {
        const std::string prefab = value<std::string>(desc, "prefab", "");
        // The copy is this object's own tree, so the changes below do not reach the prefab's
        // template. It takes the name from this file, which is the one that paths in the file use.
        object = world_.copyTree(prefabAsset(prefab));
        object->setName(name);
    } else {
        if (desc.contains("overrides")) fail("\"overrides\" needs a \"prefab\"");
        object = std::make_unique<GameObject>(world_, name, world_.nextInstanceId());
    }
    // Set before the fields and children are read. The parent does not own the object yet: that
    // happens when the caller adds the returned pointer to its children, and until then a throw
    // frees the object through the local unique_ptr.
    object->parent_ = parent;
    object->setTag(value<std::string>(desc, "tag", object->tag()));
    const int layer = value<int>(desc, "layer", object->layer());
    if (layer < 0 || layer > 31) {
        // The read above has already cleared the field name, so it is set again for this message.
        here_.field = "layer";
        fail("layer must be 0 to 31");
    }
    object->setLayer(layer);
    object->activeSelf_ = value<bool>(desc, "active", object->activeSelf());
    readTransform(*object, desc);
    if (desc.contains("overrides")) applyOverrides(*object, desc["overrides"]);
    if (desc.contains("components")) readComponents(*object, desc["components"]);
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) fail("\"children\" must be an array");
        for (const Json& child : desc["children"])
            object->children_.push_back(buildObject(child, path, object.get(), depth + 1));
        // Building the children left the place at the last of them.
        here_ = {path, "", ""};
    }
    return object;
}

void SceneBuilder::readTransform(GameObject& object, const Json& desc) {
    Transform& t = object.transform();
    t.setLocalPosition(value<glm::vec3>(desc, "position", t.localPosition()));
    if (desc.contains("rotation")) t.setLocalRotation(value<glm::quat>(desc, "rotation", t.localRotation()));
    t.setLocalScale(value<glm::vec3>(desc, "scale", t.localScale()));
}

void SceneBuilder::readComponents(GameObject& object, const Json& list) {
    if (!list.is_array()) fail("\"components\" must be an array");
    for (const Json& desc : list) {
        // Keeps a malformed entry from being reported under the name of the component before it.
        here_.component.clear();
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
            fail("a component needs a \"type\" text");
        const std::string typeName = desc["type"].get<std::string>();
        here_.component = typeName;
        const TypeInfo* type = world_.types().find(typeName);
        if (!type) fail("unknown component type");
        // A registered type may lack a factory; naming it in a file is an error of its own, apart
        // from an unknown type.
        if (!type->create) fail("this component cannot be created from a file");
        // Attached before its fields are read, because queued references write into this component
        // later and it must already be where it will stay.
        Component& component = object.attach(type->create(), *type);
        readFields(component, desc, true);
    }
    here_.component.clear();
}

// Sets the fields the JSON names; the others keep the value they have, which is the default in a
// new component and the template's in a prefab copy. skipOwnKeys is true for a component entry,
// where "type" sits among the fields, and false for an override, where "type" is looked up like
// any other field.
void SceneBuilder::readFields(Component& component, const Json& desc, bool skipOwnKeys) {
    const TypeInfo& type = component.typeInfo();
    for (const auto& [key, v] : desc.items()) {
        if (skipOwnKeys && key == "type") continue;
        here_.field = key;
        // Handled before the lookup, so "enabled" always means the component's flag, even if a
        // type registers a field of that name.
        if (key == "enabled") {
            bool enabled = true;
            readValue(enabled, v, *this);
            component.enabled_ = enabled;
            continue;
        }
        const FieldInfo* field = type.field(key);
        if (!field) fail("unknown field");
        field->read(component, v, *this);
    }
    here_.field.clear();
}

// Changes fields of components the prefab already has; it adds neither objects nor components.
// Entries apply in file order, so of two that set the same plain field the later one wins.
void SceneBuilder::applyOverrides(GameObject& instance, const Json& list) {
    // A copy, since here_ is overwritten for each entry. With the instance at "Room/Lamp" and a
    // path of "Bulb", errors name "Room/Lamp/Bulb".
    const std::string instancePath = here_.object;
    if (!list.is_array()) fail("\"overrides\" must be an array");
    for (const Json& o : list) {
        here_ = {instancePath, "", ""};
        if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields") ||
            !o["fields"].is_object())
            fail("an override needs \"component\" and \"fields\" (and an optional \"path\")");
        for (const auto& [key, v] : o.items())
            if (!kOverrideKeys.contains(key)) fail("unknown key \"" + printable(key) + "\" in an override");
        if (o.contains("path") && !o["path"].is_string()) fail("an override's \"path\" must be a text");
        const std::string sub = o.contains("path") ? o["path"].get<std::string>() : "";
        GameObject* target = sub.empty() ? &instance : instance.findChild(sub);
        if (!target) fail("override path '" + printable(sub) + "' is not in the prefab");
        here_.object = sub.empty() ? instancePath : instancePath + "/" + sub;
        const std::string typeName = o["component"].get<std::string>();
        here_.component = typeName;
        Component* component = nullptr;
        // Stops at the first match, so with two components of the same type on one object the
        // override goes to the first.
        for (std::size_t i = 0; i < target->componentCount() && !component; ++i)
            if (target->component(i).typeName() == typeName) component = &target->component(i);
        if (!component) fail("the prefab object has no such component");
        readFields(*component, o["fields"], false);
    }
    here_ = {instancePath, "", ""};
}

// Follows a path down from the roots, one segment per level: for "A/B" it looks for A among the
// roots, then for B among A's children. Siblings may share a name as long as no path goes through
// it; a path that does fails instead of picking one. Objects copied from prefabs are part of the
// tree and are found the same way.
GameObject& SceneBuilder::resolvePath(const std::string& path) {
    const std::vector<std::unique_ptr<GameObject>>* level = &roots_;
    GameObject* at = nullptr;
    std::size_t begin = 0;
    // Runs at least once, even for an empty path, and each pass either fails or sets the object,
    // so the return below has one to give.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, end - begin);
        const auto count = std::count_if(level->begin(), level->end(),
                                         [&](const auto& o) { return o->name() == segment; });
        if (count == 0) fail("no object at path '" + path + "'");
        if (count > 1)
            fail("path '" + path + "' is ambiguous: " + std::to_string(count) + " objects there are named '" +
                 segment + "'");
        at = std::find_if(level->begin(), level->end(), [&](const auto& o) { return o->name() == segment; })->get();
        level = &at->children_;
        begin = end + 1;
    }
    return *at;
}

// Runs after the whole tree is built. Validation waits until the last reference is assigned,
// because a rule sees the component as a whole and may depend on its references.
void SceneBuilder::resolveAll() {
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Puts back the place where the reference was read, so that a missing target is reported
        // at the field that names it.
        here_ = deferred_[i].at;
        GameObject& target = resolvePath(deferred_[i].path);
        deferred_[i].assign(target);
    }
    for (const auto& root : roots_) validateTree(*root);
    here_ = {};
}

// Covers the components that came with prefab copies too, so overrides and new references are
// checked against their rules. The first problem ends the load.
void SceneBuilder::validateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        if (!c.typeInfo().validate) continue;
        const std::string problem = c.typeInfo().validate(c);
        if (problem.empty()) continue;
        here_ = {object.path(), c.typeName(), ""};
        fail(problem);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) validateTree(object.child(i));
}

namespace {
Json parseContent(const std::string& label, const std::optional<std::string>& text, const char* what) {
    if (!text) throw ContentError("Scene: [" + label + "] " + what + " not found");
    return parseContentJson(*text, "Scene: [" + label + "]");
}
}  // namespace

// The name is not checked here; a source that refuses it returns no text, and the error then says
// the scene was not found.
std::vector<std::unique_ptr<GameObject>> SceneLoader::buildScene(std::string_view name) {
    const std::string label = files_.sceneLabel(name);
    const Json doc = parseContent(label, files_.sceneText(name), "scene");
    return SceneBuilder(world_, label).buildScene(doc);
}

std::unique_ptr<GameObject> SceneLoader::buildPrefab(std::string_view name) {
    const std::string label = files_.prefabLabel(name);
    // Checked here for every kind of source, before the text is asked for, so a name such as
    // "../x" is reported as a bad name and not as a missing file.
    if (!isSafeContentName(name)) throw ContentError("Scene: [" + label + "] is not a prefab name");
    const Json doc = parseContent(label, files_.prefabText(name), "prefab");
    return SceneBuilder(world_, label).buildPrefab(doc);
}

}  // namespace engine
