// How the renderer's enum fields are written in content files.

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Matches one exact lower-case name: "Hard" equals none of them and ends in ctx.fail without out
// being assigned. The names must stay the ones write produces, or a saved value cannot be loaded
// again.
void FieldTraits<LightShadows>::read(LightShadows& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "none") out = LightShadows::None;
    else if (name == "hard") out = LightShadows::Hard;
    else if (name == "soft") out = LightShadows::Soft;
    else ctx.fail("expected one of none, hard, soft");
}

void FieldTraits<LightShadows>::write(LightShadows value, Json& out) {
    switch (value) {
        case LightShadows::None: out = "none"; return;
        case LightShadows::Hard: out = "hard"; return;
        case LightShadows::Soft: out = "soft"; return;
    }
    // Reached only when value has no case above, such as one cast from the integer 7, which is
    // written as the number 7. read accepts names only, so a new enumerator needs a case here and
    // a branch there.
    out = static_cast<int>(value);
}

// Repeats the names read accepts; nothing ties the two lists together, so change them at the same
// time.
std::string FieldTraits<LightShadows>::typeName(const TypeRegistry&) { return "enum none|hard|soft"; }

void FieldTraits<PrimitiveMesh>::read(PrimitiveMesh& out, const Json& v, FieldContext& ctx) {
    // Anything but a string skips the lookup and leaves nullopt, so a wrong type and an unknown
    // name end in the same failure.
    const auto mesh = v.is_string() ? primitiveMeshNamed(v.get<std::string>()) : std::nullopt;
    if (!mesh) ctx.fail("expected one of box, sphere, capsule, cylinder, cone, plane");
    // Relies on ctx.fail not returning: without a match mesh is empty and must not be
    // dereferenced.
    out = *mesh;
}

// Keeps no name table here: what it writes loads back only while nameOf and primitiveMeshNamed
// agree on the spelling.
void FieldTraits<PrimitiveMesh>::write(PrimitiveMesh value, Json& out) { out = std::string(nameOf(value)); }

std::string FieldTraits<PrimitiveMesh>::typeName(const TypeRegistry&) {
    return "enum box|sphere|capsule|cylinder|cone|plane";
}

// Only the spelling "color" is taken; "colour" is refused.
void FieldTraits<CameraClear>::read(CameraClear& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "skybox") out = CameraClear::Skybox;
    else if (name == "color") out = CameraClear::Color;
    else if (name == "depth") out = CameraClear::Depth;
    else if (name == "nothing") out = CameraClear::Nothing;
    else ctx.fail("expected one of skybox, color, depth, nothing");
}

void FieldTraits<CameraClear>::write(CameraClear value, Json& out) {
    switch (value) {
        case CameraClear::Skybox: out = "skybox"; return;
        case CameraClear::Color: out = "color"; return;
        case CameraClear::Depth: out = "depth"; return;
        case CameraClear::Nothing: out = "nothing"; return;
    }
    out = static_cast<int>(value);
}

std::string FieldTraits<CameraClear>::typeName(const TypeRegistry&) { return "enum skybox|color|depth|nothing"; }

void FieldTraits<ParticleShape>::read(ParticleShape& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "sphere") out = ParticleShape::Sphere;
    else if (name == "ring") out = ParticleShape::Ring;
    else if (name == "cone") out = ParticleShape::Cone;
    else ctx.fail("expected one of sphere, ring, cone");
}

// Each case returns, so the integer fallback below is left for values without a case.
void FieldTraits<ParticleShape>::write(ParticleShape value, Json& out) {
    switch (value) {
        case ParticleShape::Sphere: out = "sphere"; return;
        case ParticleShape::Ring: out = "ring"; return;
        case ParticleShape::Cone: out = "cone"; return;
    }
    out = static_cast<int>(value);
}

std::string FieldTraits<ParticleShape>::typeName(const TypeRegistry&) { return "enum sphere|ring|cone"; }

// The names here, in the failure message, in write and in typeName are separate copies; a new
// facing has to be added to all four.
void FieldTraits<ParticleFacing>::read(ParticleFacing& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "camera") out = ParticleFacing::Camera;
    else if (name == "stretched") out = ParticleFacing::Stretched;
    else if (name == "ground") out = ParticleFacing::Ground;
    else ctx.fail("expected one of camera, stretched, ground");
}

void FieldTraits<ParticleFacing>::write(ParticleFacing value, Json& out) {
    switch (value) {
        case ParticleFacing::Camera: out = "camera"; return;
        case ParticleFacing::Stretched: out = "stretched"; return;
        case ParticleFacing::Ground: out = "ground"; return;
    }
    out = static_cast<int>(value);
}

std::string FieldTraits<ParticleFacing>::typeName(const TypeRegistry&) { return "enum camera|stretched|ground"; }

}  // namespace engine
