#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which object layers (0..31) collide with which. Symmetric; all pairs
// collide until told otherwise.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix();
    // False (and nothing changes) when a layer is out of range.
    bool set(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // As Bullet's broadphase filter bits: a proxy's group is its layer's
    // bit, its mask the layers it collides with; out of range, neither.
    int groupBits(int layer) const;
    int maskBits(int layer) const;

private:
    std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace engine
