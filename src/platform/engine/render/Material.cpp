/*
 * Keeps a shader's property values in a vector parallel to the shader's property list, so index i
 * means the same property in both. Named access goes through slot(), which checks name and kind;
 * setters report a mismatch as false and getters give a zero or empty value. Changing the shader
 * rebuilds the vector to restore that pairing.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"

namespace engine {

// Only a pointer to `shader` is kept, so the definition must outlive the material.
Material::Material(std::string name, const ShaderDef& shader) : name_(std::move(name)), shader_(&shader) {
    resetValues({}, nullptr);
}

std::shared_ptr<Material> Material::make(std::string name, std::string_view shader) {
    const ShaderDef* def = findShader(shader);
    if (!def || !def->forMaterials) return nullptr;
    return std::make_shared<Material>(std::move(name), *def);
}

bool Material::setShader(std::string_view shader) {
    const ShaderDef* def = findShader(shader);
    if (!def || !def->forMaterials) return false;
    const ShaderDef* previousShader = shader_;
    // Taken out before the rebuild, because the old values are still laid out by the previous
    // shader's indices. An unknown shader has already returned, leaving the material untouched.
    const std::vector<Value> previous = std::move(values_);
    shader_ = def;
    resetValues(previous, previousShader);
    return true;
}

// Matches properties by name and kind, not position: a colour at index 2 in the old shader and 0
// in the new moves from previous[2] to values_[0]. The rest, or all of them when previousShader is
// null, get the shader's fallback numbers and no texture.
void Material::resetValues(const std::vector<Value>& previous, const ShaderDef* previousShader) {
    values_.assign(shader_->properties.size(), Value{});
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const ShaderProperty& p = shader_->properties[i];
        const int old = previousShader ? previousShader->propertyIndex(p.name) : -1;
        if (old >= 0 && previousShader->properties[static_cast<std::size_t>(old)].kind == p.kind) {
            values_[i] = previous[static_cast<std::size_t>(old)];
        } else {
            values_[i].number = {p.fallback[0], p.fallback[1], p.fallback[2], p.fallback[3]};
        }
    }
}

Material::Value* Material::slot(std::string_view property, PropertyKind kind) {
    const int i = shader_->propertyIndex(property);
    if (i < 0 || shader_->properties[static_cast<std::size_t>(i)].kind != kind) return nullptr;
    return &values_[static_cast<std::size_t>(i)];
}

const Material::Value* Material::slot(std::string_view property, PropertyKind kind) const {
    // The cast is sound because the other overload changes nothing, and the result is const again.
    return const_cast<Material*>(this)->slot(property, kind);
}

const std::string& Material::texture() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone;
    const Value* v = slot("_MainTex", PropertyKind::Texture);
    return v ? v->texture.sprite : kNone;
}

bool Material::setColor(std::string_view property, const glm::vec4& value) {
    Value* v = slot(property, PropertyKind::Color);
    if (v) v->number = value;
    return v != nullptr;
}

bool Material::setFloat(std::string_view property, float value) {
    Value* v = slot(property, PropertyKind::Float);
    if (v) v->number = glm::vec4(value, 0, 0, 0);
    return v != nullptr;
}

bool Material::setTexture(std::string_view property, std::string sprite) {
    Value* v = slot(property, PropertyKind::Texture);
    // Replaces both halves, so naming a sprite drops any render texture; the overload below clears
    // the sprite in turn.
    if (v) v->texture = {std::move(sprite), nullptr};
    return v != nullptr;
}

bool Material::setTexture(std::string_view property, std::shared_ptr<RenderTexture> target) {
    Value* v = slot(property, PropertyKind::Texture);
    if (v) v->texture = {{}, std::move(target)};
    return v != nullptr;
}

glm::vec4 Material::getColor(std::string_view property) const {
    const Value* v = slot(property, PropertyKind::Color);
    return v ? v->number : glm::vec4(0.0f);
}

float Material::getFloat(std::string_view property) const {
    const Value* v = slot(property, PropertyKind::Float);
    return v ? v->number.x : 0.0f;
}

std::shared_ptr<RenderTexture> Material::getRenderTexture(std::string_view property) const {
    const Value* v = slot(property, PropertyKind::Texture);
    return v ? v->texture.target : nullptr;
}

}  // namespace engine
