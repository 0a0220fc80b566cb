#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A glTF 2.0 model read into plain arrays: the parts to draw, their
// materials, one skin and its clips, mirrored in x from glTF's right-handed
// space into our left-handed one. Immutable once read.
struct Model {
    static constexpr int kMaxJoints = 64;
    // Full detail, then about a half and a quarter of the triangles.
    static constexpr int kDetailCount = 3;

    struct Material {
        std::string name;
        glm::vec4 baseColor{1.0f};
        float metallic = 1.0f;
        float roughness = 1.0f;
        glm::vec3 emissive{0.0f};
    };

    // One mesh primitive of one node, its vertices ordered for the vertex
    // cache. Unskinned parts sit at `nodeMatrix` in the model; skinned ones
    // are placed by their joints.
    struct Part {
        std::string node;
        int material = -1;  // into materials; -1: white
        glm::mat4 nodeMatrix{1.0f};
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec2> uvs;
        // Four joints (into joints) and weights summing to 1 per vertex;
        // empty when the part is not skinned.
        std::vector<glm::u8vec4> joints;
        std::vector<glm::vec4> weights;
        // A mesh's primitives of several materials merge into one part that
        // carries each material's base colour and emission per vertex (one
        // draw); empty when the part is of one material.
        std::vector<glm::vec4> colors;
        std::vector<glm::vec3> emission;
        // Triangles at each detail; the lower ones share the vertices.
        std::array<std::vector<std::uint16_t>, kDetailCount> indices;
        // About the part's node (skinned: the model's origin, at rest), in model units.
        float boundsRadius = 0.0f;

        bool skinned() const { return !joints.empty(); }
        bool vertexColored() const { return !colors.empty(); }
    };

    struct Joint {
        std::string name;
        // From the model's root, as an Animator's track path: "Hips/Spine".
        std::string path;
        int parent = -1;  // into joints: the nearest ancestor that is one
        // At rest: local to the parent node, and in the model.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 restWorld{1.0f};
        glm::mat4 inverseBind{1.0f};

        glm::mat4 restLocal() const;
    };

    struct Clip {
        template <class V>
        struct Key {
            double time = 0.0;
            V value{};
        };
        struct Track {
            std::string path;  // a node's path from the model's root
            std::vector<Key<glm::vec3>> position;
            std::vector<Key<glm::quat>> rotation;
            std::vector<Key<glm::vec3>> scale;
        };
        std::string name;
        double length = 0.0;
        std::vector<Track> tracks;
    };

    std::vector<Material> materials;
    std::vector<Part> parts;
    std::vector<Joint> joints;
    std::vector<Clip> clips;

    // nullptr when there is no clip of that name.
    const Clip* findClip(std::string_view name) const;
    // Skinned parts' joint matrices at rest: the joints' bind pose.
    std::vector<glm::mat4> restPose() const;

    // Read a .glb (or .gltf with embedded buffers). Throw ContentError naming
    // `label` (the file) and what is wrong.
    static Model fromBytes(std::span<const unsigned char> bytes, const std::string& label);
    static Model fromFile(const std::filesystem::path& file);
};

}  // namespace engine
