/*
 * Moves agents over a scene's navigation mesh in the fixed steps. The mesh is resolved lazily:
 * from the cache, then a matching bake, then a fresh build. With a mesh, fixedStep copies outside
 * changes into the Detour crowd, requests braking velocities, updates the crowd and writes the
 * results back to the transforms; without one, agents steer straight. The crowd points into the
 * mesh, so it is dropped before the mesh is replaced or destroyed. An agent's crowdIndex_ is -1
 * while it has no crowd slot, and its destination outlives the crowd so that the move can be
 * requested again.
 */
#include "kits/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsPose.h"
#include "kits/navigation/NavAgent.h"
#include "kits/navigation/NavBake.h"
#include "kits/navigation/NavGeometryCollector.h"

namespace navigation {

namespace {

// A zero stopping distance still needs a finish line a step can cross.
constexpr float kArrivalTolerance = 0.05f;
// Braking never drops below this, so that the last centimetres take no time.
constexpr float kCrawlSpeed = 0.5f;
// Slower than this an agent keeps its heading rather than twitch.
constexpr float kFacingSpeed = 0.1f;
// Differences up to this length count as rounding, not as the game moving the agent.
constexpr float kMovedTolerance = 1e-4f;
constexpr int kMinCrowdCapacity = 16;
// Must not exceed the corners cornerScratch_ has room for (256, three floats each), since
// findStraightPath is told it may write this many.
constexpr int kMaxCorners = 256;

// Detour takes positions as three floats in a row, which is how glm::vec3 lays out x, y and z. The
// pointer is good only as long as the vector it came from.
const float* floats(const glm::vec3& v) { return &v.x; }
glm::vec3 vec(const float* f) { return {f[0], f[1], f[2]}; }
float flatLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Negative inputs are raised to zero and the height to at least 0.01. The ranges grow with the
// radius but keep a floor of 1: radius 0.5 gives a query range of 6 and an optimization range of
// 15, while radius 0 gives 1 for both.
dtCrowdAgentParams paramsFor(const NavAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.0f, agent.radius);
    p.height = std::max(0.01f, agent.height);
    p.maxAcceleration = std::max(0.0f, agent.acceleration);
    p.maxSpeed = std::max(0.0f, agent.speed);
    p.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
    p.pathOptimizationRange = std::max(p.radius * 30.0f, 1.0f);
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// As fast as still allows stopping `room` ahead, never overshooting in a step.
float approachSpeed(const NavAgent& agent, float room, float dt) {
    const float top = std::max(0.0f, agent.speed);
    // From v² = 2·a·d. With acceleration 8, speed 4 and 1 unit of room this gives 4, so braking
    // starts there. With 0.005 of room it gives about 0.28, the crawl floor lifts that to 0.5, and
    // a step of 0.02 s cuts it to 0.25, which lands exactly on the finish.
    float v = std::sqrt(2.0f * std::max(0.0f, agent.acceleration) * room);
    v = std::clamp(v, std::min(top, kCrawlSpeed), top);
    return dt > 0.0f ? std::min(v, room / dt) : v;
}

// Within this distance of a visible end the agent brakes on its own.
float approachRange(const NavAgent& agent) {
    // Speed 4 and acceleration 8 need 16 / 16 = 1 unit to brake; with a stopping distance of 0.5
    // the range is 1.5, unless twice the radius is more. Zero acceleration skips the division.
    const float brake = agent.acceleration > 0.0f ? agent.speed * agent.speed / (2.0f * agent.acceleration) : 0.0f;
    return std::max(agent.radius * 2.0f, std::max(0.0f, agent.stoppingDistance) + brake);
}

// Clears the actual, desired and avoidance-adjusted velocities together. If one were left, the
// crowd could carry the agent on for a while after its target is gone.
void zeroMotion(dtCrowdAgent& ag) {
    for (float* v : {ag.vel, ag.dvel, ag.nvel}) v[0] = v[1] = v[2] = 0.0f;
}

}  // namespace

// Memory from dtAllocCrowd has to go back through Detour's own free function, not delete.
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationSystem::NavigationSystem(engine::World& world, NavMesh::Settings settings)
    : world_(world), settings_(settings), source_(collectStaticGeometry) {
    pathScratch_.reserve(kMaxCorners);
}

NavigationSystem::~NavigationSystem() {
    // Agents outliving the system (they should not) must not call back.
    for (NavAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
    }
}

void NavigationSystem::setSettings(const NavMesh::Settings& settings) {
    // The crowd holds a pointer into a cached mesh, so it must go before cache_.clear() destroys
    // that mesh. The next use resolves the mesh again under the new settings.
    dropCrowd();
    settings_ = settings;
    cache_.clear();
    mesh_ = nullptr;
    meshResolved_ = false;
}

void NavigationSystem::setGeometrySource(GeometrySource source) { source_ = std::move(source); }

// Builds at once and replaces the active scene's cache entry, so neither the geometry source nor a
// bake is consulted for this scene until the cache is cleared. A failed build replaces the entry
// too, with an empty one.
bool NavigationSystem::setGeometry(const NavGeometry& geometry) {
    storeMesh(geometry);
    return mesh_ != nullptr;
}

const NavMesh* NavigationSystem::navMesh() {
    resolveMesh();
    return mesh_;
}

NavGeometry NavigationSystem::sceneGeometry() { return source_ ? source_(world_) : NavGeometry{}; }

void NavigationSystem::resolveMesh() {
    if (meshResolved_) return;
    // An entry holding nullptr also counts as found: a scene known to have nothing walkable is not
    // built, or warned about, a second time.
    auto it = cache_.find(world_.activeSceneName());
    if (it != cache_.end()) {
        mesh_ = it->second.get();
        meshResolved_ = true;
        return;
    }
    // The triangles are collected even when a bake exists, because the bake's hash is checked
    // against them.
    const NavGeometry geometry = sceneGeometry();
    if (!loadBake(geometry)) storeMesh(geometry);
}

bool NavigationSystem::loadBake(const NavGeometry& geometry) {
    const std::optional<std::string> file =
        world_.sceneSource().sceneCompanion(world_.activeSceneName(), NavBake::kExtension);
    std::error_code absent;
    // Having no bake is a normal case and returns without a warning. The error_code overload keeps
    // a file system error from throwing.
    if (!file || !std::filesystem::exists(*file, absent)) return false;
    const std::string where = "Navigation: [" + *file + "] ";
    std::string whyNot;
    const std::optional<NavBake> bake = NavBake::read(*file, whyNot);
    if (!bake) {
        world_.log().warning(where + whyNot + "; building the mesh instead");
        return false;
    }
    // The hash covers both the triangles and the settings, so a change to either rejects the bake
    // and the caller builds instead.
    if (bake->sourceHash != NavBake::hashOf(geometry, settings_)) {
        world_.log().warning(where + "was baked from other static colliders or settings; building the mesh instead "
                             "(run bake_nav to bring it up to date)");
        return false;
    }
    std::unique_ptr<NavMesh> mesh = NavMesh::fromTileData(bake->tile, settings_, whyNot);
    if (!mesh) {
        world_.log().warning(where + whyNot + "; building the mesh instead");
        return false;
    }
    keep(std::move(mesh));
    return true;
}

void NavigationSystem::storeMesh(const NavGeometry& geometry) {
    std::string whyNot;
    std::unique_ptr<NavMesh> built = NavMesh::build(geometry, settings_, whyNot);
    // Counted before the result is looked at, so failed builds are included.
    ++buildCount_;
    if (!built)
        world_.log().warning("Navigation: [scene '" + world_.activeSceneName() + "'] " + whyNot +
                             "; agents steer straight to their destinations");
    // A null result is kept as well; the empty entry is what marks the scene as resolved.
    keep(std::move(built));
}

void NavigationSystem::keep(std::unique_ptr<NavMesh> mesh) {
    // The crowd steers on the old mesh: it goes first.
    dropCrowd();
    // Assigning to the slot destroys the mesh that was there, so mesh_ is set again from the slot
    // straight afterwards.
    std::unique_ptr<NavMesh>& slot = cache_[world_.activeSceneName()];
    slot = std::move(mesh);
    mesh_ = slot.get();
    meshResolved_ = true;
}

// Frees the crowd and makes the agents' slot numbers invalid. Destinations stay, so place() can
// request the moves again once ensureCrowd has made a new crowd.
void NavigationSystem::dropCrowd() {
    crowd_.reset();
    crowdCapacity_ = 0;
    crowdRadius_ = 0.0f;
    for (NavAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->finalApproach_ = false;
    }
}

// Makes sure the crowd can hold the attached agents and their largest radius. A crowd's capacity
// and maximum radius are fixed at init, so outgrowing either means a new crowd; syncAgents then
// places the agents again in the same step. Needs mesh_ to be set.
bool NavigationSystem::ensureCrowd() {
    float radius = settings_.agentRadius;
    for (const NavAgent* agent : agents_) radius = std::max(radius, agent->radius);
    const int needed = static_cast<int>(agents_.size());
    if (crowd_ && needed <= crowdCapacity_ && radius <= crowdRadius_) return true;

    // Read before dropCrowd() sets crowdCapacity_ to zero, so a rebuild does not shrink the crowd.
    // It doubles as needed: 40 agents take 16 to 32 to 64.
    int capacity = std::max(kMinCrowdCapacity, crowdCapacity_);
    while (capacity < needed) capacity *= 2;
    dropCrowd();
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, radius, &mesh_->detourMesh())) {
        crowd_.reset();
        // meshResolved_ stays true, so resolveMesh does not bring the mesh back at the next step.
        mesh_ = nullptr;  // straight steering for the rest of this scene
        world_.log().error("Navigation: [scene '" + world_.activeSceneName() +
                           "'] the crowd could not start; agents steer straight to their destinations");
        return false;
    }
    crowdCapacity_ = capacity;
    crowdRadius_ = radius;
    return true;
}

// Attaching twice has no effect. The list holds bare pointers, so an agent must be detached before
// it is destroyed. Its crowd slot comes later, in syncAgents.
void NavigationSystem::attach(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::detach(NavAgent& agent) {
    // The slot is given back while its number is still known; the reset below would lose it.
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.finalApproach_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    std::erase(agents_, &agent);
}

// Returns false, leaving the earlier destination untouched, when the target has no mesh near it or
// no path comes out. Without a mesh any target is accepted and the remaining distance is measured
// flat.
bool NavigationSystem::requestDestination(NavAgent& agent, const glm::vec3& target) {
    resolveMesh();
    if (!mesh_) {
        agent.destination_ = target;
        agent.hasDestination_ = true;
        agent.finalApproach_ = false;
        agent.remaining_ = flatLength(target - agent.transform().position());
        return true;
    }
    // The destination becomes the point on the mesh, not the target as given. The path found here
    // serves to test the request and measure its length; the crowd plans its own.
    const std::optional<glm::vec3> onMesh = mesh_->nearestPoint(target);
    if (!onMesh || !mesh_->findPath(agent.transform().position(), *onMesh, pathScratch_)) return false;
    float length = 0.0f;
    for (std::size_t i = 1; i < pathScratch_.size(); ++i) length += glm::distance(pathScratch_[i - 1], pathScratch_[i]);
    agent.destination_ = *onMesh;
    agent.hasDestination_ = true;
    agent.remaining_ = length;
    // Does nothing if the agent has no slot yet; place() makes the request when it gets one.
    requestMove(agent);
    return true;
}

// Stops at once but keeps hasDestination_, unlike arrive(), so that proceed() can take up the same
// destination again.
void NavigationSystem::halt(NavAgent& agent) {
    agent.velocity_ = glm::vec3(0.0f);
    agent.finalApproach_ = false;
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    zeroMotion(*crowd_->getEditableAgent(agent.crowdIndex_));
}

void NavigationSystem::proceed(NavAgent& agent) { requestMove(agent); }

// Hands the destination to the crowd, which also replaces a velocity requested by the final
// approach. Returns quietly for an agent that has no slot, no destination, is stopped or is off
// the mesh, so callers need not check first.
void NavigationSystem::requestMove(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_ || agent.stopped_) return;
    if (crowd_->getAgent(agent.crowdIndex_)->state != DT_CROWDAGENT_STATE_WALKING) return;
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    // Looked up with the crowd's own query and filter, the ones it plans with. A ref of 0 means no
    // polygon lies within the box, and the current movement is left as it is.
    const glm::vec3 extents = mesh_->searchExtents();
    crowd_->getNavMeshQuery()->findNearestPoly(floats(agent.destination_), floats(extents), crowd_->getFilter(0),
                                               &ref, &nearest.x);
    if (ref == 0) return;
    agent.finalApproach_ = false;
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, &nearest.x);
}

// Needs a crowd and an agent without a slot. When the crowd is full crowdIndex_ stays -1, and
// syncAgents tries again at the next step.
void NavigationSystem::place(NavAgent& agent) {
    const dtCrowdAgentParams params = paramsFor(agent);
    const glm::vec3 position = agent.transform().position();
    const int index = crowd_->addAgent(floats(position), &params);
    if (index < 0) {
        world_.log().error("Navigation: [" + agent.gameObject().path() + "] the crowd has no room for the agent");
        return;
    }
    agent.crowdIndex_ = index;
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    // The transform's position, not the crowd's, which may have been shifted onto the mesh.
    // syncAgents compares against it to notice moves made from outside.
    agent.placedAt_ = position;
    agent.finalApproach_ = false;
    // The agent keeps its slot while off the mesh. Once it is moved, syncAgents sees that it is
    // not walking and places it afresh.
    if (crowd_->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
        if (!agent.offMeshWarned_)
            world_.log().warning("Navigation: [" + agent.gameObject().path() +
                                 "] is off the navigation mesh; it waits until it is moved onto it");
        agent.offMeshWarned_ = true;
        return;
    }
    agent.offMeshWarned_ = false;
    requestMove(agent);
}

// Brings changes made outside the crowd into it before the update: new agents, moved transforms
// and edited parameters.
void NavigationSystem::syncAgents() {
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) {
            place(*agent);
            continue;
        }
        dtCrowdAgent& ag = *crowd_->getEditableAgent(agent->crowdIndex_);
        const glm::vec3 position = agent->transform().position();
        const glm::vec3 moved = position - agent->placedAt_;
        if (glm::length(moved) > kMovedTolerance) {
            // The game moved it: a nudge keeps the path, a jump starts over.
            if (ag.state == DT_CROWDAGENT_STATE_WALKING && flatLength(moved) <= std::max(agent->radius, 0.5f)) {
                // With radius 0.4 the limit is 0.5, so a shift of 0.3 goes this way and one of 0.8
                // is placed anew. The corridor slides along the mesh and may stop short at its
                // edge, so the crowd's position is taken from the corridor, not the transform.
                ag.corridor.movePosition(floats(position), &mesh_->detourQuery(), crowd_->getFilter(0));
                const float* p = ag.corridor.getPos();
                ag.npos[0] = p[0];
                ag.npos[1] = p[1];
                ag.npos[2] = p[2];
            } else {
                crowd_->removeAgent(agent->crowdIndex_);
                agent->crowdIndex_ = -1;
                place(*agent);
                continue;
            }
        }
        // The applied values are compared so that the crowd is updated only on a change. A radius
        // larger than the crowd allows has already made ensureCrowd rebuild it.
        if (agent->speed != agent->appliedSpeed_ || agent->acceleration != agent->appliedAcceleration_ ||
            agent->radius != agent->appliedRadius_ || agent->height != agent->appliedHeight_) {
            const dtCrowdAgentParams params = paramsFor(*agent);
            crowd_->updateAgentParameters(agent->crowdIndex_, &params);
            agent->appliedSpeed_ = agent->speed;
            agent->appliedAcceleration_ = agent->acceleration;
            agent->appliedRadius_ = agent->radius;
            agent->appliedHeight_ = agent->height;
        }
    }
}

void NavigationSystem::fixedStep(double dt) {
    if (agents_.empty()) return;
    resolveMesh();
    const float step = static_cast<float>(dt);
    if (!mesh_ || !ensureCrowd()) {
        for (NavAgent* agent : agents_) steerStraight(*agent, step);
        return;
    }
    // The order matters: outside changes go in first, then the braking velocities the update is to
    // use, and positions are read back after it.
    syncAgents();
    for (NavAgent* agent : agents_)
        if (agent->finalApproach_) steerFinalApproach(*agent, step);
    crowd_->update(step, nullptr);
    for (NavAgent* agent : agents_) readBack(*agent, step);
}

// Replaces path following with a velocity straight at the end point, slowed by approachSpeed. It
// goes through the crowd, so other agents are still avoided.
void NavigationSystem::steerFinalApproach(NavAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    glm::vec3 to = agent.approachTo_ - vec(ag.npos);
    to.y = 0.0f;
    const float distance = flatLength(to);
    const float speed = approachSpeed(agent, std::max(0.0f, distance - std::max(0.0f, agent.stoppingDistance)), dt);
    const glm::vec3 velocity = distance > 1e-6f ? to * (speed / distance) : glm::vec3(0.0f);
    crowd_->requestMoveVelocity(agent.crowdIndex_, floats(velocity));
}

// Length left along the corridor, measured over its corners. Going 3 units to a bend and then 4 to
// the target gives 7 and three corners, since the start and the end are corners too. No corners at
// all falls back to the straight distance.
float NavigationSystem::corridorLength(int crowdIndex, int& cornerCount) {
    const dtPathCorridor& corridor = crowd_->getAgent(crowdIndex)->corridor;
    const glm::vec3 from = vec(corridor.getPos());
    const glm::vec3 to = vec(corridor.getTarget());
    int count = 0;
    mesh_->detourQuery().findStraightPath(&from.x, &to.x, corridor.getPath(), corridor.getPathCount(),
                                          cornerScratch_.data(), nullptr, nullptr, &count, kMaxCorners);
    cornerCount = count;
    if (count == 0) return glm::distance(from, to);
    float length = 0.0f;
    glm::vec3 previous = from;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = vec(&cornerScratch_[static_cast<std::size_t>(i) * 3]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    // A path longer than the buffer: the rest counts as a straight line.
    return length + glm::distance(previous, to);
}

// Takes the crowd's result for one agent: position, velocity, then whether it has arrived or
// should start braking.
void NavigationSystem::readBack(NavAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) {
        agent.velocity_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 position = vec(ag.npos);
    // An agent standing still is not written again: the same place written
    // anew would count as a move for all that watches transforms (the
    // physics pushing every body of a waiting crowd, step after step).
    if (position != agent.writtenAt_ || engine::moveStamp(agent.gameObject()) != agent.writtenStamp_) {
        agent.transform().setPosition(position);
        agent.writtenAt_ = position;
        agent.writtenStamp_ = engine::moveStamp(agent.gameObject());
    }
    // Read back through the transform, so that any rounding there is not mistaken for a move at
    // the next step.
    agent.placedAt_ = agent.transform().position();
    agent.velocity_ = agent.stopped_ ? glm::vec3(0.0f) : vec(ag.vel);

    if (agent.hasDestination_ && !agent.stopped_) {
        // Tested before the crowd's target state, because a requested velocity takes the place of
        // the target and the state is then no longer VALID. Going back to the path takes 1.5 times
        // the approach range, so an agent near the limit does not flip between the two modes.
        if (agent.finalApproach_) {
            const glm::vec3 to = agent.approachTo_ - position;
            agent.remaining_ = glm::length(to);
            const float flat = flatLength(to);
            if (flat <= std::max(agent.stoppingDistance, kArrivalTolerance))
                arrive(agent);
            else if (flat > approachRange(agent) * 1.5f)
                requestMove(agent);  // pushed away: back to the path
        } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            int corners = 0;
            agent.remaining_ = corridorLength(agent.crowdIndex_, corners);
            if (agent.remaining_ <= agent.stoppingDistance) {
                arrive(agent);
            } else if (corners <= 2 && agent.remaining_ <= approachRange(agent)) {
                // Two corners are just the start and the end, so nothing bends the way between
                // them. The end is the corridor's target, which is where the crowd's path leads.
                agent.finalApproach_ = true;
                agent.approachTo_ = vec(ag.corridor.getTarget());
            }
        } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            arrive(agent);  // no way there: give up where it stands
        }
    }
    face(agent, dt);
}

// Movement without a mesh: a flat line toward the destination, ignoring its height, walls and
// other agents.
void NavigationSystem::steerStraight(NavAgent& agent, float dt) {
    if (!agent.hasDestination_ || agent.stopped_) {
        agent.velocity_ = glm::vec3(0.0f);
        return;
    }
    const float finish = std::max(agent.stoppingDistance, kArrivalTolerance);
    glm::vec3 position = agent.transform().position();
    glm::vec3 to = agent.destination_ - position;
    to.y = 0.0f;
    float distance = flatLength(to);
    if (distance > finish) {
        const float speed = approachSpeed(agent, distance - std::max(0.0f, agent.stoppingDistance), dt);
        const glm::vec3 wanted = to * (speed / distance);
        const glm::vec3 change = wanted - agent.velocity_;
        // Limits the change of velocity, in direction as well as in speed: acceleration 8 and a
        // step of 0.02 s allow 0.16 per step.
        const float maxChange = std::max(0.0f, agent.acceleration) * dt;
        const float changeLength = glm::length(change);
        agent.velocity_ += changeLength > maxChange ? change * (maxChange / changeLength) : change;
        position += agent.velocity_ * dt;
        agent.transform().setPosition(position);
        to = agent.destination_ - position;
        to.y = 0.0f;
        distance = flatLength(to);
    }
    agent.remaining_ = distance;
    // Comes before arrive(), which zeroes the velocity that face() turns toward.
    face(agent, dt);
    if (distance <= finish) arrive(agent);
}

// Ends the move for good by dropping the destination. Also used to give up when the crowd finds no
// way.
void NavigationSystem::arrive(NavAgent& agent) {
    agent.hasDestination_ = false;
    agent.finalApproach_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    zeroMotion(*crowd_->getEditableAgent(agent.crowdIndex_));
}

void NavigationSystem::face(NavAgent& agent, float dt) const {
    const glm::vec3 v = agent.velocity_;
    if (flatLength(v) < kFacingSpeed) return;
    const glm::vec3 forward = agent.transform().forward();
    const float current = std::atan2(forward.x, forward.z);
    // Yaw about +Y turns +Z toward +X: atan2(x, z).
    float turn = std::atan2(v.x, v.z) - current;
    // Brings the turn into half a circle either way, so the shorter side is taken: from 170 to
    // -170 degrees is -340, which becomes 20.
    turn = std::remainder(turn, 2.0f * glm::pi<float>());
    const float maxTurn = glm::radians(std::max(0.0f, agent.angularSpeed)) * dt;
    turn = std::clamp(turn, -maxTurn, maxTurn);
    // Sets a pure yaw, so any pitch or roll the agent had is lost.
    agent.transform().setRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

// The cache and the attached agents stay, so returning to a scene of the same name reuses its
// mesh.
void NavigationSystem::sceneUnloading() {
    dropCrowd();
    mesh_ = nullptr;
    meshResolved_ = false;
}

// Can be called repeatedly: the type and the system are added only if they are not there yet.
NavigationSystem& ensureNavigation(engine::World& world) {
    if (!world.types().find(typeid(NavAgent))) registerNavAgent(world.types());
    if (auto* system = world.system<NavigationSystem>()) return *system;
    return world.addSystem<NavigationSystem>(world);
}

}  // namespace navigation
