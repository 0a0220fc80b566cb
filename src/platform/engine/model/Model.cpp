/*
 * Turns glTF bytes, binary or text, into a Model for drawing and animation, or throws ContentError
 * with the label and the reason. fromFile() hands its bytes to fromBytes(), which lets tinygltf
 * parse them and a short-lived Reader convert the result. The Reader first walks the scene for
 * node paths and world matrices; the skin, parts and clips rely on these tables and skip or refuse
 * nodes outside the scene. Geometry and motion are mirrored in x on the way in, and parts are
 * merged where possible, reordered and given lower details before they are stored.
 */
#include "engine/model/Model.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <meshoptimizer.h>
#include <tiny_gltf.h>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

// Pictures are not decoded: materials read their factors only.
bool keepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                        void*) {
    // Returning true tells tinygltf that the picture is dealt with; false would make the whole
    // load fail.
    return true;
}

// Converts one parsed glTF file, held by reference, so the parsed file has to outlive the Reader.
// readNodes() and readSkin() fill the member tables, and the const methods only look things up in
// them.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string label) : gltf_(gltf), label_(std::move(label)) {}

    Model read();

private:
    [[noreturn]] void fail(const std::string& what) const { throw ContentError("Model: [" + label_ + "] " + what); }

    // The accessor's elements as floats, `width` per element (normalized
    // integers scaled to 0..1, others as they are).
    std::vector<float> floats(int accessorIndex, int width, const std::string& what) const;
    std::vector<std::uint32_t> integers(int accessorIndex, int width, const std::string& what) const;
    const unsigned char* elements(const tinygltf::Accessor& a, int width, std::size_t& stride,
                                  const std::string& what) const;
    const tinygltf::Accessor& accessor(int index, const std::string& what) const;

    void readNodes();
    void readMaterials(Model& model) const;
    void readSkin(Model& model);
    void readParts(Model& model) const;
    Model::Part readPart(const tinygltf::Primitive& p, int node, const std::string& what) const;
    void readClips(Model& model) const;

    const tinygltf::Model& gltf_;
    std::string label_;
    std::vector<std::string> paths_;      // by node; empty: not in the scene
    std::vector<glm::mat4> worlds_;       // by node, from the scene's root
    std::vector<int> jointOfNode_;        // by node; -1: not a joint
    int skin_ = -1;
};

const tinygltf::Accessor& Reader::accessor(int index, const std::string& what) const {
    if (index < 0 || index >= static_cast<int>(gltf_.accessors.size())) fail(what + ": no accessor " + std::to_string(index));
    return gltf_.accessors[static_cast<std::size_t>(index)];
}

const unsigned char* Reader::elements(const tinygltf::Accessor& a, int width, std::size_t& stride,
                                      const std::string& what) const {
    if (a.sparse.isSparse) fail(what + ": sparse accessors are not read");
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width)
        fail(what + ": expected " + std::to_string(width) + " components per element");
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (componentSize <= 0) fail(what + ": unknown component type " + std::to_string(a.componentType));
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf_.bufferViews.size())) fail(what + ": no buffer view");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf_.buffers.size())) fail(what + ": no buffer");
    const auto& data = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t elementSize = static_cast<std::size_t>(componentSize * width);
    stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own size, not a full stride: 10 elements of 12 bytes at
    // stride 24 end 24 * 9 + 12 = 228 bytes after the start, not 240. An accessor of no elements
    // ends where it starts, which also keeps count - 1 from wrapping round.
    const std::size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + elementSize;
    if (stride < elementSize || end > view.byteOffset + view.byteLength || end > data.size())
        fail(what + ": reads past the end of its buffer");
    return data.data() + start;
}

std::vector<float> Reader::floats(int accessorIndex, int width, const std::string& what) const {
    const tinygltf::Accessor& a = accessor(accessorIndex, what);
    std::size_t stride = 0;
    const unsigned char* at = elements(a, width, stride, what);
    std::vector<float> out(a.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < a.count; ++i, at += stride)
        for (int c = 0; c < width; ++c) {
            float& v = out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, at + c * 4, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = at[c] / 255.0f; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, at + c * 2, 2);
                    v = s / 65535.0f;
                    break;
                }
                default: fail(what + ": expected floats or normalized unsigned integers");
            }
            // Refuses infinities too. A NaN let through would pass the key order check in
            // readClips(), as its comparisons are false.
            if (!std::isfinite(v)) fail(what + ": holds a value that is not a number");
        }
    return out;
}

// Widens bytes, shorts and 32-bit values to one type without scaling, so vertex indices and joint
// numbers come out as stored; floats and signed types are refused. Range checks against vertices
// or joints are left to readPart().
std::vector<std::uint32_t> Reader::integers(int accessorIndex, int width, const std::string& what) const {
    const tinygltf::Accessor& a = accessor(accessorIndex, what);
    std::size_t stride = 0;
    const unsigned char* at = elements(a, width, stride, what);
    std::vector<std::uint32_t> out(a.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < a.count; ++i, at += stride)
        for (int c = 0; c < width; ++c) {
            std::uint32_t& v = out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = at[c]; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, at + c * 2, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, at + c * 4, 4); break;
                default: fail(what + ": expected unsigned integers");
            }
        }
    return out;
}

// glTF is right-handed and our world left-handed, both +Y up and +Z
// forward: everything read is mirrored in x (M * m * M for matrices).
glm::mat4 mirrored(const glm::mat4& m) {
    // The flip is its own inverse, so mirroring a product equals multiplying the mirrored factors:
    // in F * A * F * F * B * F the middle pair cancels. That lets readNodes() multiply local
    // matrices mirrored one by one and still get mirrored world matrices.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    return flip * m * flip;
}
glm::vec3 mirrored(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring in x keeps turns about the x axis and reverses those about y and z: 90 degrees about
// y, (w 0.707, y 0.707), becomes -90 degrees, (w 0.707, y -0.707).
glm::quat mirrored(const glm::quat& q) { return {q.w, q.x, -q.y, -q.z}; }

// Gives the node's transform relative to its parent, already mirrored. A full 16-number matrix
// wins over separate translation, rotation and scale; those that are absent count as identity.
glm::mat4 localMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        return mirrored(m);
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF orders a quaternion x, y, z, w while this glm constructor takes w first. The
    // multiplying order T * R * S makes the scale act on a point first and the translation last.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return mirrored(m);
}

// Walks the chosen scene depth first, filling paths_ and worlds_ for the nodes it reaches. The
// others keep an empty path, which the rest of the Reader takes as not in the scene. For a node
// Spine under a root Hips the path is "Hips/Spine".
void Reader::readNodes() {
    const std::size_t count = gltf_.nodes.size();
    paths_.assign(count, "");
    worlds_.assign(count, glm::mat4(1.0f));
    std::vector<bool> seen(count, false);
    const int sceneIndex = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
    if (gltf_.scenes.empty()) fail("has no scene");
    if (sceneIndex >= static_cast<int>(gltf_.scenes.size())) fail("scene " + std::to_string(sceneIndex) + " is missing");
    std::function<void(int, const std::string&, const glm::mat4&)> visit = [&](int i, const std::string& parentPath,
                                                                               const glm::mat4& parentWorld) {
        if (i < 0 || i >= static_cast<int>(count)) fail("a node refers to node " + std::to_string(i) + ", which is missing");
        // A node has one parent at most; this also stops a file whose nodes form a loop from
        // recursing without end.
        if (seen[static_cast<std::size_t>(i)]) fail("node " + std::to_string(i) + " is reached twice");
        seen[static_cast<std::size_t>(i)] = true;
        const tinygltf::Node& n = gltf_.nodes[static_cast<std::size_t>(i)];
        // An empty name could leave a root's path empty, the mark for not in the scene, and a
        // slash would make paths ambiguous.
        if (n.name.empty() || n.name.find('/') != std::string::npos)
            fail("node " + std::to_string(i) + " needs a name without '/'");
        const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
        paths_[static_cast<std::size_t>(i)] = path;
        // Parent first, then local, so the product takes a point from node to model space. worlds_
        // has its full size already, so the reference handed to the children stays valid.
        worlds_[static_cast<std::size_t>(i)] = parentWorld * localMatrix(n);
        for (int child : n.children) visit(child, path, worlds_[static_cast<std::size_t>(i)]);
    };
    for (int root : gltf_.scenes[static_cast<std::size_t>(sceneIndex)].nodes) visit(root, "", glm::mat4(1.0f));
}

// Keeps the materials in file order, one for each, because a primitive's material number is used
// directly as an index into model.materials. A colour without its expected count of numbers leaves
// the Model::Material default.
void Reader::readMaterials(Model& model) const {
    for (const tinygltf::Material& m : gltf_.materials) {
        Model::Material out;
        out.name = m.name;
        const auto& pbr = m.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            out.baseColor = glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                                      pbr.baseColorFactor[3]);
        out.metallic = static_cast<float>(pbr.metallicFactor);
        out.roughness = static_cast<float>(pbr.roughnessFactor);
        if (m.emissiveFactor.size() == 3)
            out.emissive = glm::vec3(m.emissiveFactor[0], m.emissiveFactor[1], m.emissiveFactor[2]);
        // The extension can lift the emissive colour beyond 1: a factor of 0.5 with strength 4
        // gives 2. Without a number there the colour stays as read.
        if (const auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end()) {
            const tinygltf::Value& strength = it->second.Get("emissiveStrength");
            if (strength.IsNumber()) out.emissive *= static_cast<float>(strength.GetNumberAsDouble());
        }
        model.materials.push_back(out);
    }
}

// Builds model.joints in the order of the skin's list, since the vertices' JOINTS_0 numbers and
// the inverse bind matrices both count in that order. Needs paths_ and worlds_ from readNodes(). A
// file without a skin gets no joints and a table of -1.
void Reader::readSkin(Model& model) {
    jointOfNode_.assign(gltf_.nodes.size(), -1);
    if (gltf_.skins.empty()) return;
    if (gltf_.skins.size() > 1) fail("has " + std::to_string(gltf_.skins.size()) + " skins; a model has at most one");
    skin_ = 0;
    const tinygltf::Skin& skin = gltf_.skins[0];
    if (skin.joints.empty()) fail("skin has no joints");
    if (skin.joints.size() > static_cast<std::size_t>(Model::kMaxJoints))
        fail("skin has " + std::to_string(skin.joints.size()) + " joints; at most " + std::to_string(Model::kMaxJoints));
    std::vector<float> inverseBinds;
    if (skin.inverseBindMatrices >= 0) {
        inverseBinds = floats(skin.inverseBindMatrices, 16, "skin inverseBindMatrices");
        if (inverseBinds.size() != skin.joints.size() * 16) fail("skin has an inverse bind matrix count unlike its joints'");
    }
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        const int node = skin.joints[j];
        if (node < 0 || node >= static_cast<int>(gltf_.nodes.size()) || paths_[static_cast<std::size_t>(node)].empty())
            fail("skin joint " + std::to_string(j) + " is not a node of the scene");
        if (jointOfNode_[static_cast<std::size_t>(node)] >= 0) fail("skin lists node " + std::to_string(node) + " twice");
        jointOfNode_[static_cast<std::size_t>(node)] = static_cast<int>(j);
    }
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        const auto node = static_cast<std::size_t>(skin.joints[j]);
        const tinygltf::Node& n = gltf_.nodes[node];
        Model::Joint joint;
        joint.name = n.name;
        joint.path = paths_[node];
        glm::vec3 skew;
        glm::vec4 perspective;
        // The local matrix is mirrored before it is split up, so position, rotation and scale
        // already belong to our world. Skew and perspective have no place in a joint and are
        // dropped.
        glm::decompose(localMatrix(n), joint.scale, joint.rotation, joint.position, skew, perspective);
        if (!inverseBinds.empty()) joint.inverseBind = mirrored(glm::make_mat4(inverseBinds.data() + j * 16));
        joint.restWorld = worlds_[node];
        model.joints.push_back(joint);
    }
    // Parents: the nearest ancestor that is a joint.
    for (std::size_t i = 0; i < gltf_.nodes.size(); ++i)
        for (int child : gltf_.nodes[i].children) {
            const int j = jointOfNode_[static_cast<std::size_t>(child)];
            if (j >= 0) model.joints[static_cast<std::size_t>(j)].parent = jointOfNode_[i];
        }
}

// Reads one primitive as a part in its own vertex space; the node's world matrix goes beside it in
// nodeMatrix and is not applied to the vertices. Only the full detail, indices[0], is filled;
// optimize() makes the others.
Model::Part Reader::readPart(const tinygltf::Primitive& p, int node, const std::string& what) const {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) fail(what + ": only triangles are drawn");
    const auto attribute = [&](const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0) fail(what + " has no POSITION");
    if (attribute("NORMAL") < 0) fail(what + " has no NORMAL");
    Model::Part part;
    part.node = gltf_.nodes[static_cast<std::size_t>(node)].name;
    part.material = p.material;
    if (p.material >= static_cast<int>(gltf_.materials.size())) fail(what + ": material " + std::to_string(p.material) + " is missing");
    part.nodeMatrix = worlds_[static_cast<std::size_t>(node)];

    const std::vector<float> positions = floats(attribute("POSITION"), 3, what + " POSITION");
    const std::size_t count = positions.size() / 3;
    if (count == 0) fail(what + " has no vertices");
    // merged() handles indices as 16-bit numbers; with 65535 vertices the highest is 65534.
    if (count > 65535) fail(what + " has " + std::to_string(count) + " vertices; at most 65535 per part");
    const auto sameCount = [&](const std::vector<float>& v, int width, const char* name) {
        if (v.size() != count * static_cast<std::size_t>(width)) fail(what + " " + name + " has a count unlike POSITION's");
    };
    const std::vector<float> normals = floats(attribute("NORMAL"), 3, what + " NORMAL");
    sameCount(normals, 3, "NORMAL");
    std::vector<float> uvs(count * 2, 0.0f);
    if (attribute("TEXCOORD_0") >= 0) {
        uvs = floats(attribute("TEXCOORD_0"), 2, what + " TEXCOORD_0");
        sameCount(uvs, 2, "TEXCOORD_0");
    }
    for (std::size_t i = 0; i < count; ++i) {
        part.positions.emplace_back(-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
        part.normals.emplace_back(-normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
        part.uvs.emplace_back(uvs[i * 2], uvs[i * 2 + 1]);
    }

    const bool skinned = gltf_.nodes[static_cast<std::size_t>(node)].skin >= 0;
    if (skinned) {
        if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0) fail(what + " is skinned but has no JOINTS_0 and WEIGHTS_0");
        const std::vector<std::uint32_t> joints = integers(attribute("JOINTS_0"), 4, what + " JOINTS_0");
        const std::vector<float> weights = floats(attribute("WEIGHTS_0"), 4, what + " WEIGHTS_0");
        if (joints.size() != count * 4) fail(what + " JOINTS_0 has a count unlike POSITION's");
        sameCount(weights, 4, "WEIGHTS_0");
        const std::size_t jointCount = gltf_.skins[static_cast<std::size_t>(skin_)].joints.size();
        for (std::size_t i = 0; i < count; ++i) {
            glm::u8vec4 j;
            glm::vec4 w(weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]);
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t index = joints[i * 4 + static_cast<std::size_t>(c)];
                // A slot with no weight may hold any number, so only weighted ones are checked; an
                // unweighted number past the end is stored as joint 0.
                if (w[c] > 0.0f && index >= jointCount)
                    fail(what + " vertex " + std::to_string(i) + " names joint " + std::to_string(index) + " of " +
                         std::to_string(jointCount));
                // The byte holds the number only while Model::kMaxJoints is at most 256.
                j[c] = static_cast<std::uint8_t>(index < jointCount ? index : 0);
            }
            const float sum = w.x + w.y + w.z + w.w;
            // Weights are made to add up to 1: 0.5 and 0.25 become 0.667 and 0.333. A vertex whose
            // weights are all zero follows its first joint fully.
            w = sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0);
            part.joints.push_back(j);
            part.weights.push_back(w);
        }
    }

    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
        indices = integers(p.indices, 1, what + " indices");
    } else {
        indices.resize(count);
        std::iota(indices.begin(), indices.end(), 0u);
    }
    if (indices.size() % 3 != 0 || indices.empty()) fail(what + " has no whole triangles");
    for (std::uint32_t i : indices)
        if (i >= count) fail(what + " index " + std::to_string(i) + " is past its " + std::to_string(count) + " vertices");
    // Mirrored, the triangles turn the other way round.
    for (std::size_t t = 0; t < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    part.indices[0].assign(indices.begin(), indices.end());
    return part;
}

// Orders the vertices for the vertex cache and fetch, then simplifies to
// about a half and a quarter of the triangles for the lower details.
void optimize(Model::Part& part) {
    const std::size_t count = part.positions.size();
    std::vector<unsigned int> indices(part.indices[0].begin(), part.indices[0].end());
    // The cache order comes first because the fetch remap numbers vertices in the order the
    // indices first use them.
    meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), count);
    std::vector<unsigned int> remap(count);
    // remap gives each old vertex its new number, or ~0u if no triangle uses it; `kept` counts
    // those that stay, so unused vertices vanish from the streams.
    const std::size_t kept = meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), count);
    meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
    // Every per-vertex array has to move by the same remap to stay in step with the indices.
    // Optional ones, such as the joints of an unskinned part, are empty and left so.
    const auto reorder = [&](auto& stream) {
        if (stream.empty()) return;
        std::remove_reference_t<decltype(stream)> out(kept);
        for (std::size_t i = 0; i < count; ++i)
            if (remap[i] != ~0u) out[remap[i]] = stream[i];
        stream.swap(out);
    };
    reorder(part.positions);
    reorder(part.normals);
    reorder(part.uvs);
    reorder(part.joints);
    reorder(part.weights);
    reorder(part.colors);
    reorder(part.emission);
    part.indices[0].assign(indices.begin(), indices.end());
    for (int d = 1; d < Model::kDetailCount; ++d) {
        // Halves once per detail and rounds down to whole triangles, with one triangle as the
        // least: 30 indices give 15, then 30 >> 2 = 7, rounded to 6. Each detail starts from the
        // full index list, so errors do not pile up.
        const std::size_t target = std::max<std::size_t>(indices.size() >> d, 3) / 3 * 3;
        std::vector<unsigned int> lower(indices.size());
        // Up to 5% of the part's size away from its surface.
        const std::size_t written = meshopt_simplify(lower.data(), indices.data(), indices.size(),
                                                     &part.positions[0].x, kept, sizeof(glm::vec3), target, 0.05f);
        // The simplifier may stop above the target when the error limit is reached. If it leaves
        // nothing, the detail falls back to the full triangles instead of being empty.
        lower.resize(written > 0 ? written : indices.size());
        if (written == 0) lower = indices;
        meshopt_optimizeVertexCache(lower.data(), lower.data(), lower.size(), kept);
        part.indices[static_cast<std::size_t>(d)].assign(lower.begin(), lower.end());
    }
}

// Primitives of one mesh with the same skinning become one part, their
// materials' colours per vertex, so a character is one draw, not one per
// material. Past 65535 vertices they stay apart.
std::vector<Model::Part> merged(std::vector<Model::Part> primitives, const std::vector<Model::Material>& materials) {
    if (primitives.size() < 2) return primitives;
    std::size_t vertices = 0;
    for (const Model::Part& p : primitives) vertices += p.positions.size();
    const bool sameSkinning = std::all_of(primitives.begin(), primitives.end(),
                                          [&](const Model::Part& p) { return p.skinned() == primitives[0].skinned(); });
    if (vertices > 65535 || !sameSkinning) return primitives;
    Model::Part out;
    out.node = primitives[0].node;
    out.nodeMatrix = primitives[0].nodeMatrix;
    for (const Model::Part& p : primitives) {
        // Index offset of this primitive: after one with 100 vertices, index 5 becomes 105. The
        // total was checked above, so the sum fits in 16 bits.
        const auto base = static_cast<std::uint16_t>(out.positions.size());
        const Model::Material plain;
        const Model::Material& m = p.material >= 0 ? materials[static_cast<std::size_t>(p.material)] : plain;
        out.positions.insert(out.positions.end(), p.positions.begin(), p.positions.end());
        out.normals.insert(out.normals.end(), p.normals.begin(), p.normals.end());
        out.uvs.insert(out.uvs.end(), p.uvs.begin(), p.uvs.end());
        out.joints.insert(out.joints.end(), p.joints.begin(), p.joints.end());
        out.weights.insert(out.weights.end(), p.weights.begin(), p.weights.end());
        out.colors.insert(out.colors.end(), p.positions.size(), m.baseColor);
        out.emission.insert(out.emission.end(), p.positions.size(), m.emissive);
        for (std::uint16_t i : p.indices[0]) out.indices[0].push_back(static_cast<std::uint16_t>(base + i));
    }
    return {std::move(out)};
}

// Makes parts for each scene node with a mesh; a mesh used by two nodes is read twice, each time
// with that node's matrix. merged() runs before optimize(), so it has just the full detail to
// join.
void Reader::readParts(Model& model) const {
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) {
        const tinygltf::Node& node = gltf_.nodes[n];
        if (node.mesh < 0 || paths_[n].empty()) continue;
        if (node.mesh >= static_cast<int>(gltf_.meshes.size())) fail("node '" + node.name + "' names a missing mesh");
        const tinygltf::Mesh& mesh = gltf_.meshes[static_cast<std::size_t>(node.mesh)];
        std::vector<Model::Part> primitives;
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
            primitives.push_back(readPart(mesh.primitives[p], static_cast<int>(n),
                                          "mesh '" + mesh.name + "' primitive " + std::to_string(p)));
        for (Model::Part& part : merged(std::move(primitives), model.materials)) {
            optimize(part);
            for (const glm::vec3& v : part.positions) {
                // A w of 0 leaves the node's translation out, so the radius is measured round the
                // node's own origin with rotation and scale applied; skinned vertices are measured
                // as they are. Vertices dropped by optimize() no longer count.
                const glm::vec3 at = part.skinned() ? v : glm::vec3(part.nodeMatrix * glm::vec4(v, 0.0f));
                part.boundsRadius = std::max(part.boundsRadius, glm::length(at));
            }
            model.parts.push_back(std::move(part));
        }
    }
    if (model.parts.empty()) fail("has no mesh to draw");
}

template <class V>
std::vector<Model::Clip::Key<V>> keysOf(const std::vector<float>& times, const std::vector<float>& values,
                                        const std::string& interpolation, const std::function<V(const float*)>& make,
                                        int width) {
    // Cubic splines store in-tangent, value, out-tangent: the value is kept.
    const bool cubic = interpolation == "CUBICSPLINE";
    const int per = cubic ? 3 * width : width;
    std::vector<Model::Clip::Key<V>> keys;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // With cubic keys of width 4 each takes 12 numbers, so key 2 starts at 24 and its value at
        // 28.
        const float* v = values.data() + i * static_cast<std::size_t>(per) + (cubic ? width : 0);
        // A step holds its value up to the next key.
        if (interpolation == "STEP" && i > 0) keys.push_back({times[i], keys.back().value});
        // For a step, values A at 0 and B at 1 become three keys: A at 0, A at 1, B at 1. The two
        // at the same time make the jump.
        keys.push_back({times[i], make(v)});
    }
    return keys;
}

// Makes one clip per animation, with one track per animated node found by its path, so that the
// translation, rotation and scale channels of a node share a track. Equal neighbouring times are
// allowed; times that go back or lie below 0 are refused.
void Reader::readClips(Model& model) const {
    for (std::size_t a = 0; a < gltf_.animations.size(); ++a) {
        const tinygltf::Animation& anim = gltf_.animations[a];
        const std::string what = "animation '" + anim.name + "'";
        if (anim.name.empty()) fail("animation " + std::to_string(a) + " needs a name");
        Model::Clip clip;
        clip.name = anim.name;
        for (std::size_t c = 0; c < anim.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = anim.channels[c];
            const std::string at = what + " channel " + std::to_string(c);
            if (ch.target_path == "weights") continue;
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(gltf_.nodes.size()) ||
                paths_[static_cast<std::size_t>(ch.target_node)].empty())
                fail(at + " targets no node of the scene");
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size())) fail(at + " has no sampler");
            const tinygltf::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(ch.sampler)];
            const std::vector<float> times = floats(s.input, 1, at + " input");
            for (std::size_t i = 1; i < times.size(); ++i)
                if (times[i] < times[i - 1]) fail(at + " input: time goes back at key " + std::to_string(i));
            if (times.empty()) fail(at + " has no keys");
            if (times.front() < 0.0f) fail(at + " input: time before 0");
            const bool rotation = ch.target_path == "rotation";
            const int width = rotation ? 4 : 3;
            if (!rotation && ch.target_path != "translation" && ch.target_path != "scale")
                fail(at + ": unknown target path '" + ch.target_path + "'");
            const std::vector<float> values = floats(s.output, width, at + " output");
            // Cubic splines have three values per key: 10 rotation keys need 10 * 3 * 4 = 120
            // numbers, otherwise 40. keysOf() indexes without checks and relies on this.
            const std::size_t per = (s.interpolation == "CUBICSPLINE" ? 3u : 1u) * static_cast<std::size_t>(width);
            if (values.size() != times.size() * per) fail(at + " output has a count unlike its input's");
            const std::string& path = paths_[static_cast<std::size_t>(ch.target_node)];
            auto track = std::find_if(clip.tracks.begin(), clip.tracks.end(), [&](const auto& t) { return t.path == path; });
            if (track == clip.tracks.end()) track = clip.tracks.insert(clip.tracks.end(), Model::Clip::Track{path, {}, {}, {}});
            const auto vec3 = std::function<glm::vec3(const float*)>([](const float* v) { return glm::vec3(v[0], v[1], v[2]); });
            const auto point = std::function<glm::vec3(const float*)>([](const float* v) { return mirrored(glm::vec3(v[0], v[1], v[2])); });
            if (rotation)
                track->rotation = keysOf<glm::quat>(times, values, s.interpolation, [](const float* v) {
                    // Stored quaternions may be slightly off unit length after rounding, so they
                    // are normalized before mirroring.
                    return mirrored(glm::normalize(glm::quat(v[3], v[0], v[1], v[2])));
                }, 4);
            else if (ch.target_path == "translation")
                track->position = keysOf<glm::vec3>(times, values, s.interpolation, point, 3);
            else
                track->scale = keysOf<glm::vec3>(times, values, s.interpolation, vec3, 3);
            clip.length = std::max(clip.length, static_cast<double>(times.back()));
        }
        model.clips.push_back(std::move(clip));
    }
}

// The order matters: nodes give the paths and matrices that all later steps but the materials look
// up, while materials and skin must be there before the parts.
Model Reader::read() {
    Model model;
    readNodes();
    readMaterials(model);
    readSkin(model);
    readParts(model);
    readClips(model);
    return model;
}

}  // namespace

// With two clips of one name the first wins. The pointer leads into clips, so it holds only as
// long as that list is unchanged.
const Model::Clip* Model::findClip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Puts together again what readSkin() took apart, in the order scale, rotation, translation,
// without any skew the node's matrix had.
glm::mat4 Model::Joint::restLocal() const {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// One matrix per joint, in joint order, for skinning a model at rest: inverseBind takes a vertex
// into the joint's space and restWorld from there to where the joint rests. Where the two cancel
// out, the vertex stays where it was modelled.
std::vector<glm::mat4> Model::restPose() const {
    std::vector<glm::mat4> pose(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) pose[j] = joints[j].restWorld * joints[j].inverseBind;
    return pose;
}

Model Model::fromBytes(std::span<const unsigned char> bytes, const std::string& label) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepImageUndecoded, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    // Binary files open with the four letters glTF; everything else, shorter input included, is
    // tried as JSON text.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const bool ok = binary ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                                         static_cast<unsigned int>(bytes.size()))
                           : loader.LoadASCIIFromString(&gltf, &error, &warning,
                                                        reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<unsigned int>(bytes.size()), "");
    if (!ok) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        throw ContentError("Model: [" + label + "] is not glTF 2.0: " + (error.empty() ? "unreadable" : error));
    }
    return Reader(gltf, label).read();
}

// Reads the whole file before parsing, in binary mode so that no bytes are translated. A file that
// cannot be opened, for whatever reason, is reported as not found; the path becomes the label in
// later errors.
Model Model::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError("Model: [" + file.string() + "] not found");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromBytes(bytes, file.string());
}

}  // namespace engine
