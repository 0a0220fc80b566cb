/*
 * Finds component types, fields and methods by key, and fires scene events. The registry owns the
 * type entries and rebuilds its name and type indexes after each insertion; both find overloads
 * read those and return null for an unknown key.
 */
#include "engine/core/Reflection.h"

#include <algorithm>


namespace engine {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    // The first match wins, and the pointer leads into the vector, so it lasts only until fields
    // changes.
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    auto it =
        std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == methodName; });
    return it == methods.end() ? nullptr : &*it;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // A type registered again (say, after ensure<T>() made a nameless entry)
    // is updated in place: components already made keep a valid pointer.
    TypeInfo* target = nullptr;
    for (const auto& t : types_)
        if (t->type == info->type) target = t.get();
    if (target) {
        *target = std::move(*info);
    } else {
        types_.push_back(std::move(info));
        target = types_.back().get();
    }
    // Rebuilt from scratch because an update in place may change the name, and the old one would
    // otherwise still resolve.
    byName_.clear();
    byType_.clear();
    for (const auto& t : types_) {
        byName_[t->name] = t.get();
        byType_[t->type] = t.get();
    }
    return *target;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void SceneEvent::invoke() const {
    // A listener may bind more while this runs; the copy keeps the loop valid, and additions count
    // from the next invoke.
    auto snapshot = bindings_;
    for (const auto& b : snapshot) {
        // Checked just before each call, so a target destroyed by an earlier listener is skipped.
        if (Component* target = b.target.get()) b.method->call(*target, b.arg);
    }
    runtime_.invoke();
}

}  // namespace engine
