#include "support/GltfFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace test_support {

namespace {

using nlohmann::json;

std::string base64(const std::vector<unsigned char>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const std::uint32_t n = static_cast<std::uint32_t>(in[i]) << 16 |
                                (i + 1 < in.size() ? static_cast<std::uint32_t>(in[i + 1]) << 8 : 0u) |
                                (i + 2 < in.size() ? in[i + 2] : 0u);
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += i + 1 < in.size() ? table[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? table[n & 63] : '=';
    }
    return out;
}

// Appends arrays to one buffer and describes them as views and accessors.
class Packer {
public:
    explicit Packer(json& doc) : doc_(doc) {
        doc_["bufferViews"] = json::array();
        doc_["accessors"] = json::array();
    }
    template <class T>
    int add(const std::vector<T>& values, int componentType, const char* type, std::size_t count) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        const std::size_t offset = bytes_.size();
        const auto* raw = reinterpret_cast<const unsigned char*>(values.data());
        bytes_.insert(bytes_.end(), raw, raw + values.size() * sizeof(T));
        doc_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        doc_["accessors"].push_back({{"bufferView", doc_["bufferViews"].size() - 1},
                                     {"componentType", componentType},
                                     {"count", count},
                                     {"type", type}});
        return static_cast<int>(doc_["accessors"].size()) - 1;
    }
    void finish() {
        doc_["buffers"] = json::array(
            {{{"byteLength", bytes_.size()}, {"uri", "data:application/octet-stream;base64," + base64(bytes_)}}});
    }

private:
    json& doc_;
    std::vector<unsigned char> bytes_;
};

constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedByte = 5121;

}  // namespace

json GltfFixture::bar() {
    json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
    Packer pack(doc);
    // Eight corners per level at y = 0, 1 and 2; faces as quads between levels.
    std::vector<float> positions, normals;
    std::vector<std::uint8_t> joints;
    std::vector<float> weights;
    for (int level = 0; level <= 2; ++level)
        for (int corner = 0; corner < 4; ++corner) {
            const float x = (corner == 1 || corner == 2) ? 0.25f : -0.25f;
            const float z = corner >= 2 ? 0.25f : -0.25f;
            positions.insert(positions.end(), {x, static_cast<float>(level), z});
            const float length = std::sqrt(x * x + z * z);
            normals.insert(normals.end(), {x / length, 0.0f, z / length});
            joints.insert(joints.end(), {0, 1, 0, 0});
            const float tip = level == 2 ? 1.0f : level == 1 ? 0.5f : 0.0f;
            weights.insert(weights.end(), {1.0f - tip, tip, 0.0f, 0.0f});
        }
    std::vector<std::uint16_t> indices;
    // Counter-clockwise seen from outside, as glTF winds.
    const int ring[] = {0, 1, 2, 3};
    for (int level = 0; level < 2; ++level)
        for (int side = 0; side < 4; ++side) {
            const auto a = static_cast<std::uint16_t>(level * 4 + ring[side]);
            const auto b = static_cast<std::uint16_t>(level * 4 + ring[(side + 1) % 4]);
            const auto c = static_cast<std::uint16_t>(a + 4), d = static_cast<std::uint16_t>(b + 4);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    const int position = pack.add(positions, kFloat, "VEC3", 12);
    doc["accessors"][position]["min"] = {-0.25, 0, -0.25};
    doc["accessors"][position]["max"] = {0.25, 2, 0.25};
    const int normal = pack.add(normals, kFloat, "VEC3", 12);
    const int joint = pack.add(joints, kUnsignedByte, "VEC4", 12);
    const int weight = pack.add(weights, kFloat, "VEC4", 12);
    const int index = pack.add(indices, kUnsignedShort, "SCALAR", indices.size());
    // Column-major inverse binds: Root at the origin, Tip at y = 1.
    const std::vector<float> inverseBinds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                             1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    const int binds = pack.add(inverseBinds, kFloat, "MAT4", 2);
    const std::vector<float> times = {0.0f, 1.0f};
    const float s = std::sqrt(0.5f);
    const std::vector<float> turns = {0, 0, 0, 1, 0, 0, s, s};
    const int input = pack.add(times, kFloat, "SCALAR", 2);
    doc["accessors"][input]["min"] = {0.0};
    doc["accessors"][input]["max"] = {1.0};
    const int output = pack.add(turns, kFloat, "VEC4", 2);
    pack.finish();
    doc["scenes"] = json::array({{{"nodes", {0, 2}}}});
    doc["nodes"] = json::array({{{"name", "Root"}, {"children", {1}}},
                                {{"name", "Tip"}, {"translation", {0, 1, 0}}},
                                {{"name", "Bar"}, {"mesh", 0}, {"skin", 0}}});
    doc["materials"] = json::array({{{"name", "Paint"},
                                     {"pbrMetallicRoughness", {{"baseColorFactor", {0.0, 0.0, 1.0, 1.0}}, {"metallicFactor", 0.0}}},
                                     {"emissiveFactor", {0.0, 0.5, 0.0}}}});
    doc["meshes"] = json::array({{{"name", "Bar"},
                                  {"primitives", json::array({{{"attributes", {{"POSITION", position},
                                                                               {"NORMAL", normal},
                                                                               {"JOINTS_0", joint},
                                                                               {"WEIGHTS_0", weight}}},
                                                               {"indices", index},
                                                               {"material", 0}}})}}});
    doc["skins"] = json::array({{{"joints", {0, 1}}, {"inverseBindMatrices", binds}}});
    doc["animations"] = json::array({{{"name", "bend"},
                                      {"samplers", json::array({{{"input", input}, {"output", output}}})},
                                      {"channels", json::array({{{"sampler", 0},
                                                                 {"target", {{"node", 1}, {"path", "rotation"}}}}})}}});
    return doc;
}

json GltfFixture::ball(int rings) {
    json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
    Packer pack(doc);
    std::vector<float> positions;
    const int segments = rings * 2;
    for (int r = 0; r <= rings; ++r)
        for (int k = 0; k <= segments; ++k) {
            const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
            positions.insert(positions.end(), {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
        }
    std::vector<std::uint16_t> indices;
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            const auto a = static_cast<std::uint16_t>(r * (segments + 1) + k);
            const auto b = static_cast<std::uint16_t>(a + segments + 1);
            indices.insert(indices.end(), {a, b, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(b + 1),
                                           static_cast<std::uint16_t>(a + 1)});
        }
    const std::size_t count = positions.size() / 3;
    const int position = pack.add(positions, kFloat, "VEC3", count);
    doc["accessors"][position]["min"] = {-1, -1, -1};
    doc["accessors"][position]["max"] = {1, 1, 1};
    const int normal = pack.add(positions, kFloat, "VEC3", count);
    const int index = pack.add(indices, kUnsignedShort, "SCALAR", indices.size());
    pack.finish();
    doc["scenes"] = json::array({{{"nodes", {0}}}});
    doc["nodes"] = json::array({{{"name", "Ball"}, {"mesh", 0}, {"translation", {0, 1, 0}}}});
    doc["meshes"] = json::array({{{"name", "Ball"},
                                  {"primitives", json::array({{{"attributes", {{"POSITION", position}, {"NORMAL", normal}}},
                                                               {"indices", index}}})}}});
    return doc;
}

std::vector<unsigned char> GltfFixture::bytes(const json& doc) {
    const std::string text = doc.dump();
    return {text.begin(), text.end()};
}

}  // namespace test_support
