#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test_support {

// Small glTF 2.0 documents built in code, so each test can break one field.
// "Bar": a box 0.5 wide and 2 tall standing on the origin, skinned to
// "Root" (its lower half) and "Root/Tip" (at y = 1, its upper half), with
// material "Paint" and the animation "bend" (Tip turns 90 degrees about z
// over one second). "Ball": an unskinned sphere of `rings` rings, radius 1.
struct GltfFixture {
    static nlohmann::json bar();
    static nlohmann::json ball(int rings = 24);
    // The document with every buffer embedded, as a .gltf text's bytes.
    static std::vector<unsigned char> bytes(const nlohmann::json& doc);
};

}  // namespace test_support
