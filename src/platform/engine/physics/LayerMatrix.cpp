/*
 * Keeps the table as 32 rows of 32 bits, where bit b of row a says whether layers a and b collide.
 * Both mirrored bits are written together, so a query reads the same in either order.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {
bool valid(int layer) { return layer >= 0 && layer < LayerMatrix::kLayers; }
}  // namespace

LayerMatrix::LayerMatrix() { rows_.fill(0xFFFFFFFFu); }

bool LayerMatrix::set(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return false;
    const auto bitA = std::uint32_t{1} << a;
    const auto bitB = std::uint32_t{1} << b;
    if (collide) {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    } else {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    }
    return true;
}

bool LayerMatrix::collides(int a, int b) const {
    if (!valid(a) || !valid(b)) return false;
    return (rows_[a] >> b) & 1u;
}

int LayerMatrix::groupBits(int layer) const {
    // Layer 3 gives 8; layer 31 lands on the sign bit, hence the unsigned shift.
    return valid(layer) ? static_cast<int>(std::uint32_t{1} << layer) : 0;
}

int LayerMatrix::maskBits(int layer) const { return valid(layer) ? static_cast<int>(rows_[layer]) : 0; }

}  // namespace engine
