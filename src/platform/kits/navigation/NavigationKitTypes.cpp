/*
 * Registers NavAgent by name with the type registry, along with its tuning fields and its speed,
 * stop and resume methods; ensureNavigation calls it when the registry does not know the type yet.
 */
#include "engine/scene/TypeBuilder.h"
#include "kits/navigation/NavAgent.h"

namespace navigation {

void registerNavAgent(engine::TypeRegistry& types) {
    types.add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .method("setSpeed", &NavAgent::setSpeed)
        .method("stop", &NavAgent::stop)
        .method("resume", &NavAgent::resume);
}

}  // namespace navigation
