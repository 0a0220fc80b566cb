#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A picture made by code instead of read from a file: RGBA, top row first.
// The surfaces tile (the left edge continues the right, the top the bottom)
// so they can repeat over walls and streets; the spots fade out to clear
// edges.
struct ProceduralImage {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;
};

// Sprite names that start with '@' are made by code:
//   @facade   a wall bay with a window and its sill (one floor, one bay)
//   @roof     gravel with seams
//   @asphalt  dark grained road
//   @pavement square slabs
//   @grass    lawn with blades and patches
//   @water    rippled water
//   @clouds   soft cloud cover in the red channel, alpha = red
//   @soft     a round spot that fades to its edge (white, alpha falls off)
//   @spark    a bright core with a thin cross-shaped glow
//   @smoke    a lumpy puff of dust, lighter on top
//   @ring     a shock wave from above: a thin bright band near the edge,
//             clear in the middle
//   @chunk    a broken piece of stone, lit from the top left
//   @icon_up, @icon_down, @icon_fly  button faces: a rounded square with a
//             dark arrow (up, down, two chevrons up); the Image's colour tints
//             the square
//   @button   a round button: a face lit from above (the Image's colour
//             tints it) over a soft shadow dropped below it
//   @gauge    a thin white ring round the centre, for radial gauges
//   @panel    a rounded box with a light frame round a darker body and a
//             soft shadow, for nine-slicing (Image.border); its edge stands
//             0.4 of the border inside the rectangle
//   @plate    a rounded box lit from above with a soft shadow, for
//             nine-slicing: plates and wide buttons; its edge stands 0.24 of
//             the border inside
//   @frame    a rounded ring lit from above with a soft shadow outside and
//             nothing inside, for nine-slicing round a picture (a map): its
//             outer edge stands 0.24 of the border inside, its inner 0.64
// Deterministic: the same name gives the same pixels.
std::optional<ProceduralImage> makeProceduralTexture(std::string_view name);
bool isProceduralName(std::string_view name);
std::span<const std::string_view> proceduralTextureNames();

}  // namespace engine
