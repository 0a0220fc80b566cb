#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/model/Model.h"
#include "engine/render/GlObjects.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Camera;
class Light;
class Log;
class Material;
class MaterialLibrary;
class MeshRenderer;
class ModelLibrary;
class RenderScene;
class RenderTexture;
class TextureCache;
struct RenderSettings;

// What a camera pass reads besides the camera itself.
struct SceneInputs {
    const RenderScene& scene;
    const RenderSettings& settings;
    MaterialLibrary& materials;
    TextureCache& textures;
    ModelLibrary& models;
};

// Draws the 3D world for one camera: culling by layer and view, the shadow
// map of the main directional light, opaque objects batched by material and
// mesh (instanced), then the skybox, then the particles.
class SceneRenderer {
public:
    // nullptr (with the shader's error in the log) if a program fails.
    static std::unique_ptr<SceneRenderer> create(bool gles, const gl::ContextLife& life, Log& log);

    // Draws into `target`, which must be created. Re-entrant: a
    // willRenderObject hook may draw another camera from inside.
    void drawCamera(Camera& camera, RenderTexture& target, const SceneInputs& in);

    // Writes `src` with its edges smoothed into `dst` (the same size).
    void smoothEdges(RenderTexture& src, RenderTexture& dst);

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

private:
    struct DrawItem {
        int program;
        const Material* material;
        // Into meshes_: the mesh at full detail; each lower detail is
        // `detailStride` further on (0: it has none).
        int base;
        int detailStride;
        // Into meshes_: the mesh at the detail it is drawn with.
        int mesh;
        MeshRenderer* renderer;
        glm::mat4 model;
        // Along the camera's view, for drawing near things first.
        float depth = 0.0f;
        float radius = 0.0f;  // bounding, in world units
        // A model part's own material, where the renderer names none.
        const Material* own = nullptr;
        // Into Scratch::jointRows, three per joint; -1: not skinned.
        int jointsAt = -1;
        int jointCount = 0;
        bool vertexColored = false;
    };
    // A model's parts in meshes_, each with its material from the file.
    struct GpuModel {
        struct Part {
            int mesh;
            std::shared_ptr<Material> material;
            bool skinned;
            bool vertexColored;
            glm::mat4 node;
            float radius;
        };
        std::shared_ptr<const Model> source;
        std::vector<Part> parts;
        bool skinned = false;
    };
    // A run of items drawn by one instanced call.
    struct Batch {
        int program;
        float nearest;
        std::size_t first;
        std::size_t last;
    };
    // Per-instance data of one pass and its buffer, with what was last sent
    // to it: the same again is not sent again.
    struct Instances {
        gl::Buffer buffer;
        std::vector<InstanceData> data;
        std::vector<InstanceData> sent;
    };
    struct Scratch {
        std::vector<Batch> batches;
        std::vector<DrawItem> ordered;
        std::vector<DrawItem> visible;
        std::vector<DrawItem> casters;
        std::vector<DrawItem> items;  // of one renderer
        std::vector<glm::vec4> jointRows;
        Instances opaque;
        Instances shadow;
    };
    struct LightSetup {
        int count = 0;
        std::array<glm::vec3, 4> direction{};
        std::array<glm::vec3, 4> color{};
        const Light* shadowLight = nullptr;
    };

    SceneRenderer(bool gles, Log& log) : gles_(gles), log_(&log) {}
    int programIndex(const Material& material) const;
    // The program of shader `index` compiled for `features` (built on first
    // use); nullptr if it does not build.
    const ShaderProgram* program(int index, const ShaderFeatures& features);
    static ShaderFeatures featuresOf(const Material& material, ShaderFeatures pass);
    LightSetup collectLights(const SceneInputs& in) const;
    // Uploaded on first use; nullptr (reported once) when it does not load.
    const GpuModel* gpuModel(const std::string& name, ModelLibrary& models);
    // The renderer's draw items at full detail: one, or one per model part.
    void collectItems(Scratch& s, MeshRenderer& r, const glm::mat4& model, const glm::vec3& cameraPosition,
                      const glm::vec3& cameraForward, ModelLibrary& models, std::vector<DrawItem>& out);
    static bool sameRun(const DrawItem& a, const DrawItem& b) {
        return a.material == b.material && a.mesh == b.mesh && a.jointsAt < 0 && b.jointsAt < 0;
    }
    // `viewWidth`: the larger side of the target drawn for.
    bool drawShadowMap(Scratch& s, const LightSetup& lights, const glm::vec3& focus, const SceneInputs& in,
                       int viewWidth, glm::mat4& shadowMatrix);
    // True when the shadow map already holds these casters (sorted) under
    // this light; else remembers them as what it is about to hold.
    bool shadowMapHolds(const std::vector<DrawItem>& casters, const glm::mat4& lightViewProjection, bool invertCulling);
    // Leaves `to.buffer` bound with the items' instance data.
    void uploadInstances(Instances& to, const std::vector<DrawItem>& items);
    static void orderNearFirst(Scratch& s, std::vector<DrawItem>& items);
    void drawBatches(Scratch& s, std::vector<DrawItem>& items, const SceneInputs& in, const glm::mat4& viewProjection,
                     const glm::vec3& cameraPosition, const LightSetup& lights, const glm::mat4& shadowMatrix,
                     float shadowStrength, glm::ivec2 viewport);
    void bindMaterial(const ShaderProgram& program, const Material& material, const SceneInputs& in);
    void drawSkybox(const Material& sky, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                    const SceneInputs& in);

    bool gles_;
    Log* log_;
    gl::ContextLife life_;
    std::vector<std::optional<ShaderProgram>> programs_;
    // By shader index and ShaderFeatures::key().
    std::unordered_map<std::uint64_t, std::optional<ShaderProgram>> variants_;
    // Every primitive at full detail, then each lower MeshDetail (round
    // ones); then each model part's details in a row.
    std::vector<GpuMesh> meshes_;
    std::map<std::string, std::optional<GpuModel>, std::less<>> models_;
    gl::VertexArray emptyVertexArray_;
    std::unique_ptr<ParticleRenderer> particles_;
    gl::Texture shadowMap_;
    gl::Framebuffer shadowFramebuffer_;
    int shadowResolution_ = 0;
    // What was last drawn into the shadow map.
    struct ShadowContents {
        struct Caster {
            int mesh;
            glm::mat4 model;
        };
        bool valid = false;
        glm::mat4 lightViewProjection{1.0f};
        bool invertCulling = false;
        std::vector<Caster> casters;
    } shadowContents_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    int depth_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
