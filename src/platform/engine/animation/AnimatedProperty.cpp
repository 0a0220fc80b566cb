/*
 * Defines the virtual destructor out of line, away from the header.
 */
#include "engine/animation/AnimatedProperty.h"

namespace engine {

AnimatedProperty::~AnimatedProperty() = default;

}  // namespace engine
