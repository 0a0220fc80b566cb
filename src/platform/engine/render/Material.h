#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderSources.h"

namespace engine {

class RenderTexture;

// A texture property's value: a sprite by name or a render texture.
struct MaterialTexture {
    std::string sprite;
    std::shared_ptr<RenderTexture> target;
};

// A shader and the values of its properties (colours, numbers, textures),
// shared by every renderer that names it. Not a component: made by code or
// read from content/materials/<name>.json by the MaterialLibrary.
class Material {
public:
    Material(std::string name, const ShaderDef& shader);
    // nullptr when there is no material shader of that name.
    static std::shared_ptr<Material> make(std::string name, std::string_view shader = "lit");

    const std::string& name() const { return name_; }
    const ShaderDef& shader() const { return *shader_; }
    // Keeps the values of properties both shaders have; false if unknown.
    bool setShader(std::string_view shader);
    bool hasProperty(std::string_view property) const { return shader_->propertyIndex(property) >= 0; }

    // The main colour, texture and emission ("_Color", "_MainTex",
    // "_EmissionColor"), where the shader has them.
    glm::vec4 color() const { return getColor("_Color"); }
    void setColor(const glm::vec4& c) { setColor("_Color", c); }
    glm::vec4 emission() const { return getColor("_EmissionColor"); }
    void setEmission(const glm::vec4& c) { setColor("_EmissionColor", c); }
    const std::string& texture() const;
    void setTexture(std::string sprite) { setTexture("_MainTex", std::move(sprite)); }

    // False when the shader has no such property of that kind.
    bool setColor(std::string_view property, const glm::vec4& value);
    bool setFloat(std::string_view property, float value);
    bool setTexture(std::string_view property, std::string sprite);
    bool setTexture(std::string_view property, std::shared_ptr<RenderTexture> target);
    glm::vec4 getColor(std::string_view property) const;
    float getFloat(std::string_view property) const;
    std::shared_ptr<RenderTexture> getRenderTexture(std::string_view property) const;

    // Values in the order of shader().properties.
    struct Value {
        glm::vec4 number{0.0f};
        MaterialTexture texture;
    };
    const Value& value(std::size_t index) const { return values_[index]; }

private:
    Value* slot(std::string_view property, PropertyKind kind);
    const Value* slot(std::string_view property, PropertyKind kind) const;
    void resetValues(const std::vector<Value>& previous, const ShaderDef* previousShader);

    std::string name_;
    const ShaderDef* shader_;
    std::vector<Value> values_;
};

}  // namespace engine
