/*
 * Creates the shared token whose expiry stops GL names being deleted.
 */
#include "engine/render/GraphicsContext.h"

namespace engine {

GraphicsContext::GraphicsContext() : life_(std::make_shared<const int>(0)) {}
GraphicsContext::~GraphicsContext() = default;

}  // namespace engine
