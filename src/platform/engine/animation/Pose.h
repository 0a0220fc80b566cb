#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// One value per channel of an AnimationRig, or none. Positions and scales
// use xyz, floats x, rotations hold a quaternion as xyzw. Buffers grow when a
// clip binds new channels and are reused frame after frame.
class Pose {
public:
    std::size_t size() const { return values_.size(); }
    bool has(std::size_t channel) const { return channel < set_.size() && set_[channel] != 0; }
    const glm::vec4& value(std::size_t channel) const { return values_[channel]; }
    void set(std::size_t channel, const glm::vec4& value);
    // Forgets every value, keeping the buffers.
    void clear();
    // Takes `source`'s value for each channel that `where` has and this pose
    // has not.
    void fillFrom(const Pose& source, const Pose& where);

    static glm::vec4 fromRotation(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat toRotation(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

private:
    std::vector<glm::vec4> values_;
    std::vector<std::uint8_t> set_;
};

}  // namespace engine
