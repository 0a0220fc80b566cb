/*
 * Draws a camera's view of the scene into a render texture with OpenGL, including shadows, sky and
 * particles. A camera pass gathers draw items from the mesh renderers, runs their hooks, resolves
 * materials, brings the shadow map up to date, and then draws runs of like items as instances.
 * Program variants are looked up by shader index and needed features, and built on first use.
 * Nested camera passes have their own scratch lists but share the shadow map, the meshes and the
 * program cache. Hooks must come before the shadow map and the target are bound, because a hook
 * may run another whole pass.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/model/ModelLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A reflection drawing a reflection drawing... stops here.
constexpr int kMaxCameraNesting = 4;

// Six planes with normals pointing inward, taken from a view-projection matrix. Their normals have
// unit length, so the dot product with a point is a world distance that can be compared with a
// radius.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    // `ndc`: the part of the view kept, (left, bottom, right, top) from -1 to 1.
    explicit Frustum(const glm::mat4& m, const glm::vec4& ndc = {-1, -1, 1, 1}) {
        const glm::mat4 t = glm::transpose(m);  // rows of m
        // In clip space a point is right of the left edge when x >= ndc.x * w, which as a plane is
        // row 0 minus ndc.x times row 3. With ndc.x = -1 that is row 0 plus row 3. `ndc` does not
        // narrow the near and far planes.
        planes = {t[0] - ndc.x * t[3], ndc.z * t[3] - t[0], t[1] - ndc.y * t[3],
                  ndc.w * t[3] - t[1], t[3] + t[2],         t[3] - t[2]};
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards drawing: a sphere outside near a corner may pass, but one that reaches into the
    // volume is not rejected.
    bool intersects(const glm::vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The length of the longest axis column, so that a bounding radius times it still covers an
// unevenly scaled mesh: axes scaled by 1, 3 and 2 give 3.
float maxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Counts one level of camera nesting for as long as it lives. The count also drops on an early
// return or when an exception passes through, and copying is off because a copy would lower it
// twice.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// The index into meshes_ of the item's mesh drawn `across` pixels (or
// shadow texels) wide.
template <class Item>
int detailed(const Item& item, float across) {
    // The stride is the distance between two details of one mesh: kPrimitiveMeshCount for
    // primitives, 1 for model parts, and 0 for a primitive without lower details, which then gets
    // `base` at every width.
    return item.base + static_cast<int>(detailFor(across)) * item.detailStride;
}

// The number put in ShaderFeatures::fogMode, where 0 means no fog. It is part of what selects the
// program variant.
int fogModeOf(const RenderSettings& s) {
    if (!s.fog) return 0;
    switch (s.fogMode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

}  // namespace

// Builds what every pass needs up front and returns nullptr if one of the shaders does not build,
// so a caller that gets an object has a base program for each shader except the UI's. Variants
// with more features are built later by program().
std::unique_ptr<SceneRenderer> SceneRenderer::create(bool gles, const gl::ContextLife& life, Log& log) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer(gles, log));
    r->life_ = life;
    // One block per detail: primitive i at detail d sits at d * kPrimitiveMeshCount + i. Slots of
    // primitives without lower details stay unfilled, and collectItems gives those a stride of 0
    // so that they are not picked. Model meshes are appended behind these blocks.
    r->meshes_.resize(kMeshDetailCount * kPrimitiveMeshCount);
    for (const ShaderDef& def : shaderDefs()) {
        // The UI shader is not built here but still takes an empty slot, so that programs_ has the
        // same indices as shaderDefs().
        if (&def == &uiShader()) {
            r->programs_.emplace_back();
            continue;
        }
        r->programs_.push_back(ShaderProgram::build(def, gles, life, log));
        if (!r->programs_.back()) return nullptr;
    }
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
        const auto mesh = static_cast<PrimitiveMesh>(i);
        r->meshes_[static_cast<std::size_t>(i)] = GpuMesh::upload(makePrimitive(mesh), life);
        if (!hasLowerDetail(mesh)) continue;
        for (int d = 1; d < kMeshDetailCount; ++d)
            r->meshes_[static_cast<std::size_t>(d * kPrimitiveMeshCount + i)] =
                GpuMesh::upload(makePrimitive(mesh, static_cast<MeshDetail>(d)), life);
    }
    // The full-screen passes read no vertex attributes, yet a core profile context needs some
    // vertex array bound in order to draw.
    r->emptyVertexArray_ = gl::makeVertexArray(life);
    r->particles_ = std::make_unique<ParticleRenderer>(life);
    return r;
}

int SceneRenderer::programIndex(const Material& material) const {
    // Pointer difference, valid because the material's shader is an element of the shaderDefs()
    // array; a copy of a ShaderDef would give a meaningless index.
    return static_cast<int>(&material.shader() - shaderDefs().data());
}

// Finds or builds the variant of a shader for these features. Features the shader does not know
// are dropped first, so requests that differ only in those share one program. A failed build is
// stored as an empty entry, so it gives nullptr from then on without compiling again each frame.
const ShaderProgram* SceneRenderer::program(int index, const ShaderFeatures& features) {
    const ShaderDef& def = shaderDefs()[static_cast<std::size_t>(index)];
    const ShaderFeatures needed = features.limitedTo(def.features);
    // The shader index fills the upper 32 bits and the features the lower ones, so two shaders
    // with equal features do not collide.
    const std::uint64_t key = static_cast<std::uint64_t>(index) << 32 | needed.key();
    auto found = variants_.find(key);
    if (found == variants_.end()) found = variants_.emplace(key, ShaderProgram::build(def, gles_, life_, *log_, needed)).first;
    return found->second ? &*found->second : nullptr;
}

// `pass` holds what the camera pass gives every material (lights, shadows,
// fog); the material adds what its values ask for.
ShaderFeatures SceneRenderer::featuresOf(const Material& material, ShaderFeatures pass) {
    const ShaderDef& def = material.shader();
    const auto property = [&](std::string_view name) -> const Material::Value* {
        const int i = def.propertyIndex(name);
        return i < 0 ? nullptr : &material.value(static_cast<std::size_t>(i));
    };
    // Asks for the texture feature under the same conditions in which bindMaterial finds a target
    // or a sprite: a target that is not created yet counts as no texture.
    if (const auto* main = property("_MainTex"))
        pass.texture = (main->texture.target && main->texture.target->created()) || !main->texture.sprite.empty();
    if (const auto* tiling = property("_TexTiling")) pass.tiling = tiling->number.x > 0.0f;
    if (const auto* reflectivity = property("_Reflectivity")) pass.reflection = reflectivity->number.x > 0.0f;
    if (const auto* fade = property("_Fade")) pass.fade = fade->number.x < 1.0f;
    if (const auto* clouds = property("_CloudColor")) pass.clouds = clouds->number.a > 0.0f;
    // A zero vector means no sun. The squared length is enough for that test and needs no root.
    if (const auto* sun = property("_SunDirection")) pass.sun = glm::dot(glm::vec3(sun->number), glm::vec3(sun->number)) > 0.0f;
    return pass.limitedTo(def.features);
}

SceneRenderer::LightSetup SceneRenderer::collectLights(const SceneInputs& in) const {
    // The shadow caster first, then the brightest, up to the budget.
    std::array<const Light*, 4> chosen{};
    int count = 0;
    const int budget = std::clamp(in.settings.pixelLightCount, 0, 4);
    auto brightness = [](const Light* l) { return l->intensity * glm::dot(glm::vec3(l->color), glm::vec3(1.0f)); };
    // A light with shadows outranks one without, however bright; brightness decides only between
    // two of the same sort. It is the sum of the colour channels times intensity, so white at 1
    // scores 3 and pure red at 2 scores 2.
    auto better = [&](const Light* a, const Light* b) {
        const bool as = a->shadows != LightShadows::None;
        const bool bs = b->shadows != LightShadows::None;
        return as != bs ? as : brightness(a) > brightness(b);
    };
    for (const auto& ref : in.scene.lights()) {
        const Light* l = ref.get();
        if (!l || !l->isActiveAndEnabled() || budget == 0) continue;
        // `chosen` stays sorted best first, so the last entry is the one to give up when the
        // budget is full. With a budget of 2 and scores 5 and 3, a 4 replaces the 3 and stays
        // second, while a 6 replaces it and then moves to the front.
        if (count < budget) {
            chosen[static_cast<std::size_t>(count++)] = l;
        } else if (better(l, chosen[static_cast<std::size_t>(count - 1)])) {
            chosen[static_cast<std::size_t>(count - 1)] = l;
        } else {
            continue;
        }
        for (int i = count - 1; i > 0 && better(chosen[static_cast<std::size_t>(i)], chosen[static_cast<std::size_t>(i - 1)]); --i)
            std::swap(chosen[static_cast<std::size_t>(i)], chosen[static_cast<std::size_t>(i - 1)]);
    }
    LightSetup setup;
    setup.count = count;
    for (int i = 0; i < count; ++i) {
        const Light* l = chosen[static_cast<std::size_t>(i)];
        // Towards the light, as the shader's dot product wants.
        setup.direction[static_cast<std::size_t>(i)] = -glm::normalize(l->direction());
        setup.color[static_cast<std::size_t>(i)] = glm::vec3(l->color) * l->intensity;
    }
    // Sorting puts a shadow caster at index 0 if there is one. drawShadowMap relies on this when
    // it takes direction[0] as the direction of the shadow light.
    if (count > 0 && chosen[0]->shadows != LightShadows::None) setup.shadowLight = chosen[0];
    return setup;
}

// Loads a model's meshes and materials on first use and returns the stored copy afterwards. It may
// append to meshes_, which is why draw items hold mesh indices and not pointers.
const SceneRenderer::GpuModel* SceneRenderer::gpuModel(const std::string& name, ModelLibrary& models) {
    if (const auto it = models_.find(name); it != models_.end()) return it->second ? &*it->second : nullptr;
    // The empty slot is made before loading. If loading fails it stays empty, so the error is
    // logged once and later calls return nullptr straight away.
    auto& slot = models_[name];
    std::shared_ptr<const Model> source;
    try {
        source = models.model(name);
    } catch (const ContentError& e) {
        log_->error(e.what());
        return nullptr;
    }
    GpuModel gpu;
    gpu.source = source;
    std::vector<std::shared_ptr<Material>> materials;
    for (const Model::Material& m : source->materials) {
        auto material = Material::make(name + "/" + m.name);
        material->setColor(m.baseColor);
        material->setEmission(glm::vec4(m.emissive, 1.0f));
        materials.push_back(std::move(material));
    }
    for (const Model::Part& part : source->parts) {
        MeshData data;
        for (std::size_t v = 0; v < part.positions.size(); ++v)
            data.vertices.push_back({part.positions[v], part.normals[v], part.uvs[v]});
        data.joints = part.joints;
        data.weights = part.weights;
        data.colors = part.colors;
        data.emission = part.emission;
        data.boundsRadius = part.boundsRadius;
        // The details of a part share their vertices and differ in their index lists. They are
        // uploaded one after another, so `first` plus the detail number finds each, which is the
        // stride of 1 in collectItems.
        const int first = static_cast<int>(meshes_.size());
        for (const auto& indices : part.indices) {
            data.indices = indices;
            meshes_.push_back(GpuMesh::upload(data, life_));
        }
        // A negative material index means the part names none; it then gets a new material of its
        // own under the model's name.
        auto material = part.material >= 0 ? materials[static_cast<std::size_t>(part.material)] : Material::make(name);
        // A skinned part takes the identity in place of its node's matrix, since its joints place
        // it, as glTF asks.
        gpu.parts.push_back({first, std::move(material), part.skinned(), part.vertexColored(),
                             part.skinned() ? glm::mat4(1.0f) : part.nodeMatrix, part.boundsRadius});
        gpu.skinned = gpu.skinned || part.skinned();
    }
    slot = std::move(gpu);
    return &*slot;
}

// Replaces `out` with one item for a primitive or one per part for a model; a model that could not
// be loaded gives none. The program and material of each item stay unset until drawCamera has run
// the hooks. Joint rows are added to s.jointRows, which must be cleared per camera pass and not
// per call, because earlier items still refer to their rows.
void SceneRenderer::collectItems(Scratch& s, MeshRenderer& r, const glm::mat4& model, const glm::vec3& cameraPosition,
                                 const glm::vec3& cameraForward, ModelLibrary& models, std::vector<DrawItem>& out) {
    out.clear();
    const float scale = maxScale(model);
    if (r.model.empty()) {
        const int primitive = static_cast<int>(r.mesh);
        const int stride = hasLowerDetail(r.mesh) ? kPrimitiveMeshCount : 0;
        const float radius = meshes_[static_cast<std::size_t>(primitive)].boundsRadius() * scale;
        // Distance along the view direction, not the straight distance to the camera. It is used
        // for sorting near to far.
        const float depth = glm::dot(glm::vec3(model[3]) - cameraPosition, cameraForward);
        out.push_back({0, nullptr, primitive, stride, primitive, &r, model, depth, radius});
        return;
    }
    const GpuModel* gpu = gpuModel(r.model, models);
    if (!gpu) return;
    // An index and not a pointer, because jointRows may move when the next renderer adds its rows.
    // -1 marks an item that is not skinned. The skinned parts of a model share one set of rows.
    int jointsAt = -1;
    if (gpu->skinned) {
        jointsAt = static_cast<int>(s.jointRows.size());
        r.appendSkinRows(*gpu->source, s.jointRows);
    }
    const int jointCount = static_cast<int>(gpu->source->joints.size());
    // A pose reaches past the rest pose's bounds: skinned parts get a margin.
    constexpr float kPoseMargin = 1.5f;
    for (const GpuModel::Part& part : gpu->parts) {
        const glm::mat4 at = model * part.node;
        const float radius = part.radius * scale * (part.skinned ? kPoseMargin : 1.0f);
        const float depth = glm::dot(glm::vec3(at[3]) - cameraPosition, cameraForward);
        DrawItem item{0, nullptr, part.mesh, 1, part.mesh, &r, at, depth, radius, part.material.get()};
        item.vertexColored = part.vertexColored;
        if (part.skinned) {
            item.jointsAt = jointsAt;
            item.jointCount = jointCount;
        }
        out.push_back(item);
    }
}

// Draws one camera into `target`, whose GL objects must exist. It can be entered again from a
// willRenderObject hook; past the nesting limit it returns at once and leaves the target as it
// was. It ends with framebuffer 0 bound and culling and scissoring off.
void SceneRenderer::drawCamera(Camera& camera, RenderTexture& target, const SceneInputs& in) {
    if (depth_ >= kMaxCameraNesting) return;
    DepthGuard guard(depth_);
    // Each nesting level has its own lists, so a camera drawn from a hook does not overwrite those
    // the outer pass is walking through. They are held by pointer, so `s` stays valid when a
    // deeper level makes scratch_ grow.
    if (scratch_.size() < static_cast<std::size_t>(depth_)) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[static_cast<std::size_t>(depth_ - 1)];

    const glm::ivec2 size = target.size();
    // Must come before projectionMatrix is read, so that the projection fits this target's shape.
    // A camera drawn into targets of different shapes gets a new aspect each time.
    camera.setAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 projection = camera.projectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const glm::mat4 cameraToWorld = glm::inverse(view);
    const glm::vec3 cameraPosition(cameraToWorld[3]);
    // A view looks down its negative z axis, hence the minus.
    const glm::vec3 cameraForward = -glm::normalize(glm::vec3(cameraToWorld[2]));
    // A scissored camera also culls to its rectangle, widened by a pixel all
    // round for filtered reads at the edge.
    glm::ivec2 scissorLow(0), scissorHigh = size;
    if (const auto& rect = camera.scissorRect()) {
        const glm::vec2 extent(size);
        // The rectangle is (x, y, width, height) in fractions of the target. On 800 pixels, x =
        // 0.25 with width 0.5 covers 200 to 600, widened to 199 to 601. Clamping the high corner
        // to the low one keeps the width and height given to glScissor from being negative.
        scissorLow = glm::clamp(glm::ivec2(glm::floor(glm::vec2(*rect) * extent)) - 1, glm::ivec2(0), size);
        scissorHigh = glm::clamp(glm::ivec2(glm::ceil((glm::vec2(*rect) + glm::vec2(rect->z, rect->w)) * extent)) + 1,
                                 scissorLow, size);
    }
    const glm::vec4 kept = glm::vec4(glm::vec2(scissorLow) / glm::vec2(size), glm::vec2(scissorHigh) / glm::vec2(size));
    // Turns fractions from 0 to 1 into the range -1 to 1: the 199 to 601 of 800 above becomes
    // about -0.5025 to 0.5025, and a camera without a scissor keeps the full range.
    const Frustum frustum(viewProjection, kept * 2.0f - 1.0f);
    const LightSetup lights = collectLights(in);
    const bool shadows = lights.shadowLight != nullptr;

    s.visible.clear();
    s.casters.clear();
    s.jointRows.clear();
    for (const auto& ref : in.scene.renderers()) {
        MeshRenderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled() || !camera.seesLayer(r->gameObject().layer())) continue;
        collectItems(s, *r, r->transform().localToWorldMatrix(), cameraPosition, cameraForward, in.models, s.items);
        for (DrawItem& item : s.items) {
            const glm::vec3 at(item.model[3]);
            // Casters are taken before the view test, as an object off screen can still throw its
            // shadow into the picture. drawShadowMap culls them against the light's box instead.
            if (shadows && r->castShadows) s.casters.push_back(item);
            if (!frustum.intersects(at, item.radius)) continue;
            // Pixels across: the projection's scale over the distance (w).
            const float w = glm::dot(glm::vec4(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                                               viewProjection[3][3]),
                                     glm::vec4(at, 1.0f));
            // With radius 1, a projection scale of 2, a height of 600 and w = 30, the item is 1 *
            // 2 * 600 / 30 = 40 pixels across. When w is no larger than the radius, the camera is
            // close to or inside the sphere: the item keeps its finest mesh, and there is no
            // division by a w near zero.
            if (w > item.radius)
                item.mesh = detailed(item, item.radius * projection[1][1] * static_cast<float>(size.y) / w);
            s.visible.push_back(item);
        }
    }
    // Hooks may draw other cameras (and so rebind everything) before we
    // start, and may change materials: those are read after them.
    for (const DrawItem& item : s.visible) {
        MeshRenderer* r = item.renderer;
        if (!r->willRenderObject.empty()) r->willRenderObject.invoke(camera);
    }
    for (DrawItem& item : s.visible) {
        // A model part uses the material made from the model file unless its renderer has been
        // given a shared one.
        item.material = item.own && !item.renderer->hasSharedMaterial() ? item.own
                                                                        : item.renderer->resolveMaterial(in.materials).get();
        item.program = programIndex(*item.material);
    }

    glm::mat4 shadowMatrix(1.0f);
    // The shadowed area is centred half the shadow distance ahead of the camera, so that little of
    // the map is spent on what lies behind it.
    const glm::vec3 focus = cameraPosition + cameraForward * (in.settings.shadowDistance * 0.5f);
    // Drawn after the hooks, since a nested camera would replace the contents of the shared map,
    // and before the target is bound, since it binds its own framebuffer. Without a drawn map the
    // strength is 0, which also turns the shadow feature off in drawBatches.
    const bool shadowDrawn = shadows && drawShadowMap(s, lights, focus, in, std::max(size.x, size.y), shadowMatrix);
    const float shadowStrength = shadowDrawn ? std::clamp(lights.shadowLight->shadowStrength, 0.0f, 1.0f) : 0.0f;

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, size.x, size.y);
    if (camera.scissorRect()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissorLow.x, scissorLow.y, scissorHigh.x - scissorLow.x, scissorHigh.y - scissorLow.y);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    std::shared_ptr<Material> sky;
    if (camera.clearFlags == CameraClear::Skybox) {
        Skybox* own = camera.getComponent<Skybox>();
        // An enabled Skybox on the camera comes first; if it gives no material, the sky from the
        // settings is used.
        sky = own && own->enabled() ? own->resolveMaterial(in.materials) : nullptr;
        if (!sky) sky = in.settings.skybox;
        // Tested before the clear, because with a sky the colour is not cleared: a sky that could
        // not be drawn would leave the previous picture showing. Dropping it here makes the clear
        // below include the colour.
        if (sky && (&sky->shader() != findShader("skybox") || !program(programIndex(*sky), featuresOf(*sky, {}))))
            sky.reset();
    }
    switch (camera.clearFlags) {
        case CameraClear::Skybox:
            // The sky goes on every pixel nothing else covers: clearing the
            // colour too would be a pass over the picture for nothing.
            glClearColor(0, 0, 0, 1);
            glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Color: {
            const glm::vec4& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes are clockwise on screen from outside (see Mesh.h).
    glFrontFace(in.settings.invertCulling ? GL_CCW : GL_CW);

    if (!s.visible.empty())
        drawBatches(s, s.visible, in, viewProjection, cameraPosition, lights, shadowMatrix, shadowStrength, size);

    // After the meshes, so that the depth test skips the pixels they cover, and before the
    // particles, which the sky could otherwise paint over where they leave no depth.
    if (sky) drawSkybox(*sky, viewProjection, cameraPosition, in);
    if (!in.scene.particleSystems().empty())
        if (const auto& program = programs_[static_cast<std::size_t>(&particleShader() - shaderDefs().data())])
            drawCalls_ += particles_->draw(in.scene.particleSystems(), camera, view, viewProjection, *program,
                                           in.textures);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes sure the map holds the shadows of s.casters around `focus` and sets shadowMatrix, which
// takes world positions to map coordinates. Returns false when there is nothing to cast or the map
// cannot be made; the caller then draws without shadows. It culls and sorts s.casters in place.
bool SceneRenderer::drawShadowMap(Scratch& s, const LightSetup& lights, const glm::vec3& focus,
                                  const SceneInputs& in, int viewWidth, glm::mat4& shadowMatrix) {
    if (s.casters.empty()) return false;
    // Texels finer than the largest view's pixels are never seen, and a
    // software rasterizer pays for each one: the map is no wider than that
    // view (it only grows, so views of other sizes do not remake it).
    const int resolution = std::clamp(std::min(in.settings.shadowResolution, std::max(shadowResolution_, viewWidth)),
                                      256, 8192);
    if (!shadowMap_ || shadowResolution_ != resolution) {
        shadowResolution_ = resolution;
        // A new texture holds no shadows, so the record of the old contents must not let
        // shadowMapHolds skip the drawing.
        shadowContents_.valid = false;
        shadowMap_ = gl::makeTexture(life_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling then gives the result of a comparison with the stored depth instead of the
        // depth itself: a point no farther from the light than the stored surface passes. With
        // linear filtering, neighbouring results can be blended, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        shadowFramebuffer_ = gl::makeFramebuffer(life_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
        // The framebuffer has no colour attachment, so colour drawing and reading are switched
        // off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            shadowFramebuffer_.reset();
            shadowMap_.reset();
            return false;
        }
    }

    const float radius = std::max(in.settings.shadowDistance * 0.5f, 1.0f);
    const glm::vec3 toLight = lights.direction[0];
    // lookAt fails when `up` is parallel to the view direction, so a light almost straight
    // overhead or below uses z instead of y.
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands 3 radii towards the light and the box is 5 radii deep, so it reaches from 3
    // radii before the focus to 2 behind it. The extra depth on the light's side takes in tall
    // casters outside the shadowed area.
    const glm::mat4 lightView = glm::lookAt(focus + toLight * (3.0f * radius), focus, up);
    glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 5.0f * radius);
    // Snap to whole texels so the shadow edges do not crawl as the camera moves.
    const glm::vec4 origin = lightProjection * lightView * glm::vec4(0, 0, 0, 1);
    // Measures where the world origin falls in texels and shifts the projection by the missing
    // fraction. With a resolution of 1024, an x of 0.3 is 153.6 texels, which rounds to 154, so
    // the offset is 0.4 * 2 / 1024, about 0.0008.
    const glm::vec2 texels = glm::vec2(origin) * (resolution * 0.5f);
    const glm::vec2 offset = (glm::round(texels) - texels) * (2.0f / resolution);
    lightProjection[3][0] += offset.x;
    lightProjection[3][1] += offset.y;
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    const Frustum box(lightViewProjection);

    // Only casters inside the light's box, grouped by mesh, coarser where
    // they are a few texels across.
    std::erase_if(s.casters,
                  [&](const DrawItem& item) { return !box.intersects(glm::vec3(item.model[3]), item.radius); });
    if (s.casters.empty()) return false;
    const float texelsPerUnit = static_cast<float>(resolution) / (2.0f * radius);
    // The map spans 2 * radius world units, so a caster's diameter times texelsPerUnit is its
    // width in texels. This replaces any detail chosen for the screen, and it has to come before
    // the sort by mesh.
    for (DrawItem& item : s.casters) item.mesh = detailed(item, 2.0f * item.radius * texelsPerUnit);
    std::sort(s.casters.begin(), s.casters.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    // Clip coordinates run from -1 to 1 but texture coordinates and stored depth from 0 to 1:
    // halving and adding 0.5 takes -1 to 0 and 1 to 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix = bias * lightViewProjection;
    // The same casters under the same light: the map already holds them,
    // and a still scene draws it once.
    if (shadowMapHolds(s.casters, lightViewProjection, in.settings.invertCulling)) return true;
    uploadInstances(s.shadow, s.casters);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glViewport(0, 0, resolution, resolution);
    // Clearing obeys the scissor test and the depth mask, so both must be set before glClear or
    // part of the old map could remain.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces towards the light: the ones turned away lie behind them
    // in the map and would be rasterized for nothing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(in.settings.invertCulling ? GL_CCW : GL_CW);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding. It is switched off again below, as it would shift the depths of
    // later passes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    const int depthIndex = static_cast<int>(&depthShader() - shaderDefs().data());
    const ShaderProgram* bound = nullptr;
    for (std::size_t first = 0; first < s.casters.size();) {
        const DrawItem& head = s.casters[first];
        std::size_t last = first + 1;
        // Casters with the same mesh are drawn as instances in one call. A skinned one is drawn
        // alone, because its joints are uniforms and hold for the whole call.
        while (last < s.casters.size() && s.casters[last].mesh == head.mesh && head.jointsAt < 0 &&
               s.casters[last].jointsAt < 0)
            ++last;
        ShaderFeatures features;
        features.skinned = head.jointsAt >= 0;
        const ShaderProgram* depth = program(depthIndex, features);
        if (!depth) {
            first = last;
            continue;
        }
        if (depth != bound) {
            bound = depth;
            glUseProgram(depth->id());
            glUniformMatrix4fv(depth->location(Uniform::ViewProjection), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        }
        // Each joint takes three vec4 rows, so the count passed to GL is three times the number of
        // joints.
        if (head.jointsAt >= 0)
            glUniform4fv(depth->location(Uniform::Joints), head.jointCount * 3,
                         glm::value_ptr(s.jointRows[static_cast<std::size_t>(head.jointsAt)]));
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(head.mesh)];
        // The run starts at instance `first` of the shared buffer, so s.casters must keep the
        // order it had in uploadInstances.
        mesh.bindInstances(s.shadow.buffer.get(), first);
        mesh.drawInstanced(static_cast<GLsizei>(last - first));
        ++drawCalls_;
        first = last;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Tells whether the map already shows these casters under this light. When it does not, it records
// them as the new contents at once, so a caller that gets false has to draw the map. Casters are
// compared in order, by mesh and matrix. With a skinned caster the answer is false each time, and
// the map is redrawn.
bool SceneRenderer::shadowMapHolds(const std::vector<DrawItem>& casters, const glm::mat4& lightViewProjection,
                                   bool invertCulling) {
    ShadowContents& held = shadowContents_;
    // A skinned caster moves without its matrix changing.
    const bool skinned = std::any_of(casters.begin(), casters.end(), [](const DrawItem& c) { return c.jointsAt >= 0; });
    const bool same =
        !skinned && held.valid && held.lightViewProjection == lightViewProjection && held.invertCulling == invertCulling &&
        std::equal(casters.begin(), casters.end(), held.casters.begin(), held.casters.end(),
                   [](const DrawItem& a, const ShadowContents::Caster& b) { return a.mesh == b.mesh && a.model == b.model; });
    if (same) return true;
    held.valid = true;
    held.lightViewProjection = lightViewProjection;
    held.invertCulling = invertCulling;
    held.casters.resize(casters.size());
    for (std::size_t i = 0; i < casters.size(); ++i) held.casters[i] = {casters[i].mesh, casters[i].model};
    return false;
}

// Fills one InstanceData per item, in the order of `items`, and sends them to the buffer. The draw
// loops address instances by position in the list, so the list must not be reordered afterwards.
void SceneRenderer::uploadInstances(Instances& to, const std::vector<DrawItem>& items) {
    to.data.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        InstanceData& d = to.data[i];
        d.model = item.model;
        // Keeps normals perpendicular to the surface under uneven scaling: stretching x by 2
        // scales the x of a normal by 0.5. The matrix must be invertible, so no axis may be scaled
        // to zero.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
        // A normal matrix needs only three components a column; the spare fourth ones carry
        // whether the renderer receives shadows and its flash amount, held between 0 and 1.
        d.normal[0] = glm::vec4(normal[0], item.renderer->receiveShadows ? 1.0f : 0.0f);
        d.normal[1] = glm::vec4(normal[1], std::clamp(item.renderer->flash, 0.0f, 1.0f));
        d.normal[2] = glm::vec4(normal[2], 0.0f);
        d.color = item.renderer->color;
    }
    if (!to.buffer) to.buffer = gl::makeBuffer(life_);
    glBindBuffer(GL_ARRAY_BUFFER, to.buffer.get());
    const std::size_t bytes = to.data.size() * sizeof(InstanceData);
    // The bytes are compared with those sent last, so a still scene uploads nothing. Each
    // Instances has its own buffer and its own copy, so the camera and shadow lists do not disturb
    // each other.
    if (to.data.size() == to.sent.size() && (bytes == 0 || std::memcmp(to.data.data(), to.sent.data(), bytes) == 0)) return;
    // Orphaned each time so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), to.data.data(), GL_STREAM_DRAW);
    to.sent = to.data;
}

// Near to far, batch by batch and inside each batch: the depth test then
// skips shading what is hidden, which a software rasterizer pays for in
// full. Programs keep their order. `items` comes sorted by program,
// material, mesh and depth.
void SceneRenderer::orderNearFirst(Scratch& s, std::vector<DrawItem>& items) {
    s.batches.clear();
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first + 1;
        while (last < items.size() && sameRun(items[first], items[last])) ++last;
        // Inside a run the items are sorted by depth, so the first one's depth is the nearest of
        // the run.
        s.batches.push_back({items[first].program, items[first].depth, first, last});
        first = last;
    }
    // Runs at depths 9 and 4 of one program swap places, but a run of a later program stays behind
    // both even at depth 1. That keeps program changes few.
    std::sort(s.batches.begin(), s.batches.end(), [](const Batch& a, const Batch& b) {
        return a.program != b.program ? a.program < b.program : a.nearest < b.nearest;
    });
    // The runs are copied whole into `ordered`, which is then swapped with `items`, so both
    // vectors keep their memory for the next frame.
    s.ordered.clear();
    for (const Batch& b : s.batches) s.ordered.insert(s.ordered.end(), items.begin() + b.first, items.begin() + b.last);
    items.swap(s.ordered);
}

// Sorts the items, uploads their instance data and draws each run of like items with one call.
// Program, material and mesh are bound in that order, and the per-camera uniforms are set only
// when the program changes.
void SceneRenderer::drawBatches(Scratch& s, std::vector<DrawItem>& items, const SceneInputs& in,
                                const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                                const LightSetup& lights, const glm::mat4& shadowMatrix, float shadowStrength,
                                glm::ivec2 viewport) {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.program != b.program) return a.program < b.program;
        // std::less gives a valid order for pointers to unrelated objects, which the plain <
        // operator does not promise.
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    orderNearFirst(s, items);
    uploadInstances(s.opaque, items);
    glActiveTexture(GL_TEXTURE0);
    // The shadow map goes on unit 0 for the whole loop. bindMaterial changes the active unit but
    // sets it back to 0.
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_.get() : 0);

    const RenderSettings& settings = in.settings;
    // What is the same for every item in this camera pass; each run adds its own features on a
    // copy.
    ShaderFeatures pass;
    pass.lights = lights.count;
    pass.shadows = shadowStrength > 0.0f;
    pass.fogMode = fogModeOf(settings);
    const ShaderProgram* bound = nullptr;
    const Material* boundMaterial = nullptr;
    bool boundSkinned = false;
    bool boundColored = false;
    bool boundFlash = false;
    for (std::size_t first = 0; first < items.size();) {
        const DrawItem& head = items[first];
        std::size_t last = first + 1;
        while (last < items.size() && sameRun(head, items[last])) ++last;
        const bool skinned = head.jointsAt >= 0;
        ShaderFeatures features = pass;
        features.skinned = skinned;
        features.vertexColor = head.vertexColored;
        // Only a run with a flashing renderer pays for the flash.
        features.flash = std::any_of(items.begin() + static_cast<std::ptrdiff_t>(first),
                                     items.begin() + static_cast<std::ptrdiff_t>(last),
                                     [](const DrawItem& item) { return item.renderer->flash > 0.0f; });
        const ShaderProgram* current = head.material == boundMaterial && skinned == boundSkinned &&
                                               head.vertexColored == boundColored && features.flash == boundFlash
                                           ? bound
                                           : program(head.program, featuresOf(*head.material, features));
        boundSkinned = skinned;
        boundColored = head.vertexColored;
        boundFlash = features.flash;
        if (!current) {
            first = last;
            continue;
        }
        if (current != bound) {
            bound = current;
            // Uniform values belong to a program, so after a change of program the material has to
            // be set again even if it is the same one.
            boundMaterial = nullptr;
            glUseProgram(current->id());
            glUniformMatrix4fv(current->location(Uniform::ViewProjection), 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(current->location(Uniform::ShadowMatrix), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
            glUniform3fv(current->location(Uniform::CameraPosition), 1, glm::value_ptr(cameraPosition));
            glUniform3fv(current->location(Uniform::Ambient), 1, glm::value_ptr(settings.ambientLight));
            glUniform3fv(current->location(Uniform::LightDirection), 4, glm::value_ptr(lights.direction[0]));
            glUniform3fv(current->location(Uniform::LightColor), 4, glm::value_ptr(lights.color[0]));
            glUniform1f(current->location(Uniform::ShadowStrength), shadowStrength);
            glUniform3fv(current->location(Uniform::FogColor), 1, glm::value_ptr(settings.fogColor));
            glUniform3f(current->location(Uniform::FogParams), settings.fogStartDistance, settings.fogEndDistance,
                        settings.fogDensity);
            glUniform2f(current->location(Uniform::ViewportSize), static_cast<float>(viewport.x),
                        static_cast<float>(viewport.y));
        }
        if (head.material != boundMaterial) {
            boundMaterial = head.material;
            bindMaterial(*current, *head.material, in);
        }
        // Sent for each skinned run, since two runs with the same program and material can still
        // have different poses.
        if (skinned)
            glUniform4fv(current->location(Uniform::Joints), head.jointCount * 3,
                         glm::value_ptr(s.jointRows[static_cast<std::size_t>(head.jointsAt)]));
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(head.mesh)];
        mesh.bindInstances(s.opaque.buffer.get(), first);
        mesh.drawInstanced(static_cast<GLsizei>(last - first));
        ++drawCalls_;
        first = last;
    }
    glActiveTexture(GL_TEXTURE0);
}

// Sets the values of a material on the program in use, walking the shader's properties by index;
// the material's values and the program's locations follow the same order. GL ignores a location
// of -1 for colours and floats, but a texture needs its own check so as not to bind to a unit for
// nothing.
void SceneRenderer::bindMaterial(const ShaderProgram& program, const Material& material, const SceneInputs& in) {
    const auto& properties = material.shader().properties;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const GLint location = program.propertyLocation(i);
        const Material::Value& v = material.value(i);
        switch (properties[i].kind) {
            case PropertyKind::Color: glUniform4fv(location, 1, glm::value_ptr(v.number)); break;
            case PropertyKind::Float: glUniform1f(location, v.number.x); break;
            case PropertyKind::Texture: {
                if (location < 0) break;  // left out of this program
                // A created render target comes first, then a sprite by name, then plain white or
                // black as the shader's fallback asks.
                GLuint id = properties[i].fallback[0] > 0.5f ? in.textures.white().id() : in.textures.black().id();
                if (v.texture.target && v.texture.target->created()) id = v.texture.target->colorTexture();
                else if (!v.texture.sprite.empty()) id = in.textures.sprite(v.texture.sprite).id();
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(program.textureUnit(i)));
                glBindTexture(GL_TEXTURE_2D, id);
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Draws `src` into `dst` through the edge shader. The two must be different textures, as GL leaves
// reading the texture being drawn to undefined. Without the program it returns and `dst` keeps its
// old picture. Depth testing is on again at the end.
void SceneRenderer::smoothEdges(RenderTexture& src, RenderTexture& dst) {
    const auto& slot = programs_[static_cast<std::size_t>(&edgeShader() - shaderDefs().data())];
    if (!slot) return;
    const ShaderProgram& program = *slot;
    glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer());
    glViewport(0, 0, dst.width(), dst.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program.id());
    glUniform1i(program.location(Uniform::Texture), 0);
    // The size of the source, not of the target.
    glUniform2f(program.location(Uniform::ViewportSize), static_cast<float>(src.width()), static_cast<float>(src.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.colorTexture());
    glBindVertexArray(emptyVertexArray_.get());
    // One triangle covers the whole target. No vertex data is bound, so the shader has to work out
    // its corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills the pixels that no mesh has covered. Expects the camera's target to be bound with its
// depth already drawn, and leaves depth writing and the GL_LESS test restored but face culling
// off.
void SceneRenderer::drawSkybox(const Material& sky, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                               const SceneInputs& in) {
    // The same lookup as the check in drawCamera, with no pass features, so the sky takes no
    // lights, shadows or fog from the scene.
    const ShaderProgram* found = program(programIndex(sky), featuresOf(sky, {}));
    if (!found) return;
    const ShaderProgram& program = *found;
    glUseProgram(program.id());
    // Lets the shader go from a point on the screen back to a direction in the world.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(program.location(Uniform::InverseViewProjection), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(program.location(Uniform::CameraPosition), 1, glm::value_ptr(cameraPosition));
    bindMaterial(program, sky, in);
    // At the far plane, behind everything drawn, without writing depth.
    glDepthFunc(GL_LEQUAL);
    // The cleared depth is also the far plane, so the sky needs the less-or-equal test above to
    // pass there; with GL_LESS it would not show at all.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    // Depth writing must be back on before the next clear, which would otherwise leave the depth
    // buffer untouched.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
