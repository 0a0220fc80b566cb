#pragma once

#include <string>

namespace engine {

class World;

// The running scene as JSON text: the scene's name, the clock, and every
// object (roots in order, children depth first, objects kept across loads
// included) with its path, tag, layer, active flags and world pose, and each
// of its components with its type, enabled flag and registered fields'
// current values, written as a scene file would write them.
std::string dumpScene(const World& world);

}  // namespace engine
