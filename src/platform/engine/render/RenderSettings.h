#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look and quality, on the RenderSystem.
struct RenderSettings {
    glm::vec3 ambientLight{0.35f, 0.38f, 0.42f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec3 fogColor{0.62f, 0.70f, 0.78f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // Drawn by cameras that clear to the skybox and carry no Skybox of their
    // own; the RenderSystem starts with the procedural gradient.
    std::shared_ptr<Material> skybox;
    // How many directional lights shade each pixel (at most 4), brightest first.
    int pixelLightCount = 4;
    // Flips which faces are culled, for cameras whose matrix mirrors the world.
    bool invertCulling = false;
    // The shadow map covers this far from the camera.
    float shadowDistance = 60.0f;
    int shadowResolution = 2048;
    // Smooths the edges of the cameras' picture in one pass before the UI
    // draws: where neighbouring pixels differ, blends along the edge.
    bool antiAliasing = true;
};

}  // namespace engine
