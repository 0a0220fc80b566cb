/*
 * Mirrors a world's colliders and bodies into Bullet, steps the simulation, writes poses back and
 * delivers trigger events. Adding, moving or editing things mostly leaves flags or differing
 * stamps behind; sync does the work later, at the start of a fixed step or a query, so queries
 * also see moves made since the last step. Solid colliders on a body become children of its
 * compound shape, while triggers and colliders without a body get a collision object of their own.
 * Bullet holds raw pointers to shapes, objects and handles, so things leave its world before they
 * are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/OverlapQuery.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepQuery.h"

namespace engine {

namespace {
// "Unlimited" queries stop here: float precision runs out beyond.
constexpr float kQueryReach = 1.0e5f;
// Radius of the sphere that stands in as the shape of a body without solid colliders, since Bullet
// needs some shape for the inertia and the bounds.
constexpr float kPlaceholderRadius = 0.05f;

// Drag d slows a velocity by 1 / (1 + d·dt) per step; Bullet multiplies it
// by (1 - damping)^dt.
float bulletDamping(float drag) {
    // Written as a negated comparison so that a NaN drag ends here too, along with zero and
    // negative values.
    if (!(drag > 0.0f)) return 0.0f;
    const auto dt = static_cast<float>(Time::fixedDeltaTime);
    // Solving (1 - damping)^dt = 1 / (1 + d·dt) for the damping. With drag 1 and a dt of 0.02 this
    // is 1 - 1.02^-50, about 0.63, and one step then multiplies the velocity by 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Bullet's default pools hold 4096 contact manifolds and as many pair
// algorithms, about 4 MB written in full up front. A mission keeps a few
// dozen pairs in contact; pairs beyond the pools are allocated one by one.
btDefaultCollisionConstructionInfo contactPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::kContactPoolSize;
    return info;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Leaves the scale out: a Bullet transform has none, so scale goes into the collider shapes
// instead.
btTransform bodyPose(const Transform& t) { return toBullet(t.position(), t.rotation()); }
}  // namespace

PhysicsWorld& ensurePhysics(World& world) {
    if (PhysicsWorld* existing = world.system<PhysicsWorld>()) return *existing;
    return world.addSystem<PhysicsWorld>(world);
}

// The dynamics world keeps raw pointers to the dispatcher, broadphase, solver, configuration and
// pair filter, so these must be built before it is used and outlive it.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      filter_(std::make_unique<PairFilter>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(contactPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    dynamics_->setGravity(toBullet(gravity_));
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Objects at rest keep their bounds; what moves is updated one by one.
    dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Set first so that the removals below skip waking neighbours. Colliders go before bodies,
    // while the compounds they sit in still exist.
    unloading_ = true;
    while (!colliders_.empty()) removeCollider(*colliders_.back());
    while (!bodies_.empty()) removeBody(*bodies_.back());
}

int PhysicsWorld::bulletObjectCount() const { return dynamics_->getNumCollisionObjects(); }

// --- membership ------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    // Adding twice does nothing. Only bookkeeping happens here: the two flags make the next sync
    // look for the body and build the shape. The serial is new on every add, which lets contacts
    // tell a collider that was removed and added again from its earlier self.
    if (c.physics_) return;
    c.physics_ = this;
    c.serial_ = nextSerial_++;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    c.findBody_ = true;
    c.rebuild_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.physics_ != this) return;
    // Must come before the fields are cleared: it needs the placement, the body and the shape to
    // take the collider out of Bullet.
    unplace(c);
    // Contacts end without an exit: the collider may be on its way out.
    contacts_.forget(c.serial_);
    // Removal in constant time: the last collider moves into the freed slot and learns its new
    // index. This also holds when the collider is itself the last one. The order of the list
    // therefore changes, and serials, not slots, give the order of registration.
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    c.body_ = nullptr;
    c.object_.reset();
    c.shape_.reset();
    c.findBody_ = true;
    c.rebuild_ = true;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.physics_) return;
    rb.physics_ = this;
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
    rb.compound_ = std::make_unique<btCompoundShape>();
    rb.placeholder_ = std::make_unique<btSphereShape>(kPlaceholderRadius);
    // The mass of 1 and the placeholder shape are only there to construct the body; rebuildBody
    // sets the real ones and adds it to the dynamics world at the next sync.
    rb.body_ =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, rb.placeholder_.get()));
    rb.body_->setUserPointer(&rb.handle_);
    rb.inWorld_ = false;
    rb.rebuild_ = true;
    rb.stamp_ = moveStamp(rb.gameObject());
    rb.worldScale_ = worldPose(rb.transform(), glm::vec3(0.0f)).scale;
    // Colliders below may now belong to this body.
    findBodies_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    // The body's colliders are detached while its compound still exists. They stay registered, and
    // the next sync either finds them a body further up or places them as static objects.
    for (Collider* c : colliders_) {
        if (c->body_ != &rb) continue;
        unplace(*c);
        c->body_ = nullptr;
        c->findBody_ = true;
        c->rebuild_ = true;
    }
    // The velocities are kept in the component, so a body that is added again carries on with
    // them. Neighbours are woken before the removal, because Bullet drops the contact manifolds
    // along with the body.
    if (rb.inWorld_) {
        rb.velocity_ = toGlm(rb.body_->getLinearVelocity());
        rb.angularVelocity_ = toGlm(rb.body_->getAngularVelocity());
        if (!unloading_) wakeTouching(*rb.body_);
        dynamics_->removeRigidBody(rb.body_.get());
        rb.inWorld_ = false;
    }
    Rigidbody* last = bodies_.back();
    bodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.physics_ = nullptr;
    rb.body_.reset();
    rb.compound_.reset();
    rb.placeholder_.reset();
    rb.pendingMove_.reset();
    rb.pendingForce_ = glm::vec3(0.0f);
    rb.rebuild_ = true;
}

// The nearest body wins, starting at the collider's own object. A Rigidbody that is not registered
// with this world is passed over and the walk goes on upwards.
Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    for (const GameObject* at = &c.gameObject(); at; at = at->parent()) {
        Rigidbody* rb = at->getComponent<Rigidbody>();
        if (rb && rb->physics_ == this) return rb;
    }
    return nullptr;
}

// --- keeping Bullet up to date ---------------------------------------------

void PhysicsWorld::sync() {
    if (findBodies_) {
        for (Collider* c : colliders_) c->findBody_ = true;
        findBodies_ = false;
    }
    // Queries in a row with nothing moved or reparented in between (the
    // enemies' sight rays, one after another) skip the walks up each
    // object's parents; fields are still looked at every time.
    const bool reparented = world_.hierarchyVersion() != syncedHierarchy_;
    const bool moved = reparented || world_.moveVersion() != syncedMoves_;
    // Bodies first: their moves and scale tell child colliders what to redo.
    for (Rigidbody* rb : bodies_) syncBodyFields(*rb, moved);
    // Placing or removing a collider changes its body's compound and sets the body's rebuild flag,
    // so bodies are rebuilt only after this loop. Several changed colliders on one body then cost
    // a single rebuild.
    for (Collider* c : colliders_) syncCollider(*c, moved, reparented);
    for (Rigidbody* rb : bodies_) {
        if (rb->rebuild_) rebuildBody(*rb);
        pushBody(*rb);
    }
    if (refilter_) {
        // Bullet keeps pairs it has already accepted; fresh proxies are
        // filtered again.
        btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) refreshProxy(*objects[i]);
        refilter_ = false;
        wakeAll_ = true;
    }
    if (wakeAll_) {
        for (Rigidbody* rb : bodies_)
            if (rb->inWorld_ && rb->handle_.dynamic) rb->body_->activate(true);
        wakeAll_ = false;
    }
    // The unloading state lasts up to the end of the first sync after it was set; the wake-up
    // above has by then made up for the skipped ones.
    unloading_ = false;
    syncedMoves_ = world_.moveVersion();
    syncedHierarchy_ = world_.hierarchyVersion();
}

void PhysicsWorld::syncBodyFields(Rigidbody& rb, bool moved) {
    // Without any move in the world the old stamp still holds, and the walk up the parents is
    // saved.
    const std::uint64_t stamp = moved ? moveStamp(rb.gameObject()) : rb.stamp_;
    if (stamp != rb.stamp_) {
        rb.stamp_ = stamp;
        rb.moved_ = true;
        const glm::vec3 scale = worldPose(rb.transform(), glm::vec3(0.0f)).scale;
        // A new scale version changes the stamps of the body's child colliders, so syncCollider
        // rebuilds their shapes at the new size.
        if (!nearlyEqual(scale, rb.worldScale_)) {
            rb.worldScale_ = scale;
            ++rb.scaleVersion_;
        }
    }
    // Mass and the kinematic switch affect inertia and collision flags, which are set up in
    // rebuildBody; the fields further down can change on a body that stays in the world.
    if (!sameValue(rb.mass, rb.builtMass_) || rb.isKinematic != rb.builtKinematic_) rb.rebuild_ = true;
    if (rb.rebuild_ || !rb.inWorld_) return;
    const glm::bvec3 freeze{rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    if (!sameValue(rb.drag, rb.builtDrag_) || !sameValue(rb.angularDrag, rb.builtAngularDrag_) ||
        rb.useGravity != rb.builtGravity_ || freeze != rb.builtFreeze_) {
        applyBodyFields(rb);
        // A sleeping body would not react to a new drag, gravity or freeze setting until something
        // touched it.
        rb.body_->activate(true);
    }
    if (rb.gameObject().layer() != rb.handle_.layer) {
        rb.handle_.layer = rb.gameObject().layer();
        refreshProxy(*rb.body_);
    }
}

void PhysicsWorld::applyBodyFields(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    rb.builtDrag_ = rb.drag;
    rb.builtAngularDrag_ = rb.angularDrag;
    rb.builtGravity_ = rb.useGravity;
    rb.builtFreeze_ = {rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    body.setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
    // A factor of 0 stops rotation about that world axis; freezing X and Z gives (0, 1, 0), which
    // leaves only turning about Y.
    body.setAngularFactor(btVector3(rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f,
                                    rb.freezeRotationZ ? 0.0f : 1.0f));
    // Reads the built kinematic state, so rebuildBody must set that first. The mass must be set by
    // then as well, because Bullet turns the acceleration into a force with it.
    const bool falls = rb.useGravity && !rb.builtKinematic_;
    body.setGravity(falls ? toBullet(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
}

// Takes the body out of the world, sets shape, mass and flags anew and adds it again. Bullet's
// inertia, bounds and pair filtering all depend on these, so they are not changed in place.
void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    if (rb.inWorld_) {
        // Saved here and given back below, so that a change of mass or of a collider does not stop
        // a moving body.
        rb.velocity_ = toGlm(body.getLinearVelocity());
        rb.angularVelocity_ = toGlm(body.getAngularVelocity());
        dynamics_->removeRigidBody(&body);
        rb.inWorld_ = false;
    }
    // Compared with the last built mass so that an unusable value is reported when it appears, not
    // at every rebuild.
    if (!sameValue(rb.mass, rb.builtMass_) && !rb.isKinematic && rb.effectiveMass() != rb.mass)
        physicsError(rb, "mass must be above 0; using 1");
    rb.rebuild_ = false;
    rb.moved_ = false;
    rb.builtMass_ = rb.mass;
    rb.builtKinematic_ = rb.isKinematic;

    const bool solid = rb.compound_->getNumChildShapes() > 0;
    btCollisionShape* shape = solid ? static_cast<btCollisionShape*>(rb.compound_.get()) : rb.placeholder_.get();
    body.setCollisionShape(shape);
    // Must be filled in before the body is added: the pair filter reads it as soon as the
    // broadphase finds an overlap.
    rb.handle_ = PhysicsHandle{nullptr, &rb, rb.gameObject().layer(), false, !rb.isKinematic, solid};

    const float mass = rb.isKinematic ? 0.0f : rb.effectiveMass();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    // Old flags are cleared first, then setMassProps sets or clears the static flag by mass, and
    // only after that are the kinematic and no-response flags added.
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE));
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags();
    if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // Gravity is ours to set per body (useGravity), never the world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setCenterOfMassTransform(bodyPose(rb.transform()));
    dynamics_->addRigidBody(&body, layers_.groupBits(rb.handle_.layer), layers_.maskBits(rb.handle_.layer));
    applyBodyFields(rb);
    if (rb.isKinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // Forced, because a body that was kinematic before is in DISABLE_DEACTIVATION, and the
        // plain setter does not leave that state.
        body.forceActivationState(ACTIVE_TAG);
        body.setLinearVelocity(toBullet(rb.velocity_));
        body.setAngularVelocity(toBullet(rb.angularVelocity_));
        body.applyCentralForce(toBullet(rb.pendingForce_));
    }
    // Cleared for kinematic bodies too, so forces gathered in that state do not go off when the
    // body becomes dynamic.
    rb.pendingForce_ = glm::vec3(0.0f);
    dynamics_->updateSingleAabb(&body);
    rb.inWorld_ = true;
    rb.awake_ = true;
}

void PhysicsWorld::pushBody(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    btRigidBody& body = *rb.body_;
    btTransform target;
    // A requested move takes precedence over a changed transform and supplies only the position;
    // the rotation still comes from the transform. The request is not cleared here but in
    // writeBack, so a query that syncs before the step leaves it standing.
    if (rb.pendingMove_) {
        target = btTransform(toBullet(rb.transform().rotation()), toBullet(*rb.pendingMove_));
    } else if (rb.moved_) {
        target = bodyPose(rb.transform());
    } else {
        return;
    }
    rb.moved_ = false;
    body.setWorldTransform(target);
    // A kinematic body keeps its last pose so that Bullet gives it the
    // velocity of the move; a dynamic one is teleported, velocity kept.
    if (rb.handle_.dynamic) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
    }
    dynamics_->updateSingleAabb(&body);
}

void PhysicsWorld::syncCollider(Collider& c, bool moved, bool reparented) {
    // Reparenting may hand the collider to another body.
    const std::uint64_t line = reparented ? lineage(c.gameObject()) : c.lineage_;
    if (line != c.lineage_) {
        c.lineage_ = line;
        c.findBody_ = true;
    }
    if (c.findBody_) {
        c.findBody_ = false;
        Rigidbody* rb = findBody(c);
        if (rb != c.body_) {
            // Runs while the old body is still set, since the shape has to leave that body's
            // compound.
            unplace(c);
            c.body_ = rb;
            c.rebuild_ = true;
        }
    }
    // These fields are compared on every sync, even when nothing has moved, because game code may
    // write them directly.
    if (!c.rebuild_ &&
        (c.shapeFieldsChanged() || c.isTrigger != c.builtTrigger_ || !sameValue(c.center, c.builtCenter_)))
        c.rebuild_ = true;
    if (c.rebuild_) {
        place(c);
        return;
    }
    // A collider whose shape failed stays out until its fields or its body change; moving it does
    // not try again.
    if (c.placement_ == Collider::Placement::None) return;
    const GameObject& object = c.gameObject();
    if (object.layer() != c.handle_.layer) {
        c.handle_.layer = object.layer();
        // Inside a compound the broadphase proxy belongs to the body and carries the body's layer,
        // so only the collider's handle changes.
        if (c.placement_ == Collider::Placement::Alone) refreshProxy(*c.object_);
    }
    if (!moved) return;
    const bool inBody = c.placement_ == Collider::Placement::InBody;
    // In a body the stamp covers moves below the body's object plus the body's scale version, so a
    // body that merely moves does not touch its children. A relative stamp of 10 with version 2
    // gives 312, and 313 after the body is rescaled.
    const std::uint64_t stamp =
        inBody ? moveStamp(object, &c.body_->gameObject()) * 31u + c.body_->scaleVersion_ : moveStamp(object);
    if (stamp == c.stamp_) return;
    c.stamp_ = stamp;
    const PhysicsPose pose = worldPose(c.transform(), c.center);
    // The scale is built into the shape, so a new one needs a new shape; a mere move is handled
    // below.
    if (!nearlyEqual(pose.scale, c.builtScale_)) {
        place(c);
        return;
    }
    if (inBody) {
        Rigidbody& rb = *c.body_;
        // The pose in the body's frame, with distances left in world units because the compound is
        // not scaled. An unrotated body at (10, 0, 0) with a collider at (10, 2, 0) gives (0, 2,
        // 0).
        const glm::quat inverse = glm::inverse(rb.transform().rotation());
        const btTransform local =
            toBullet(inverse * (pose.position - rb.transform().position()), inverse * pose.rotation);
        for (int i = 0; i < rb.compound_->getNumChildShapes(); ++i)
            if (rb.compound_->getChildShape(i) == c.shape_.get()) rb.compound_->updateChildTransform(i, local);
        // The moved child changes the body's inertia and bounds, so the body is rebuilt later in
        // the same sync.
        rb.rebuild_ = true;
        return;
    }
    const btTransform placed = toBullet(pose.position, pose.rotation);
    c.object_->setWorldTransform(placed);
    c.object_->setInterpolationWorldTransform(placed);
    dynamics_->updateSingleAabb(c.object_.get());
    // The manifolds still hold the contacts of the last step, so what rested on the old position
    // is found. Nothing rests on a trigger.
    if (!c.handle_.trigger && !unloading_) wakeTouching(*c.object_);
}

void PhysicsWorld::place(Collider& c) {
    unplace(c);
    // Cleared before anything can fail, so that a faulty collider logs its error once and not on
    // every sync.
    c.rebuild_ = false;
    c.builtTrigger_ = c.isTrigger;
    c.builtCenter_ = c.center;
    const PhysicsPose pose = worldPose(c.transform(), c.center);
    c.builtScale_ = pose.scale;
    // The old shape goes before the new one is made: a mesh's shape reads
    // arrays that createShape replaces.
    c.object_.reset();
    c.shape_.reset();
    std::string error;
    c.shape_ = c.createShape(pose.scale, error);
    if (!c.shape_) {
        physicsError(c, error + "; the collider is ignored");
        return;
    }
    // Detached colliders of this kind are fine; the shape is dropped again here and the placement
    // stays None, which keeps the collider out of Bullet.
    if (c.body_ && c.staticOnly()) {
        physicsError(c, "is static only; under a Rigidbody it is ignored");
        c.shape_.reset();
        return;
    }
    const GameObject& object = c.gameObject();
    // The dynamic flag stays false even on a moving body: the body's own handle carries it, and
    // the pair filter sees that handle for the compound.
    c.handle_ = PhysicsHandle{&c, c.body_, object.layer(), c.isTrigger, false, true};
    c.shape_->setUserPointer(&c.handle_);

    if (c.body_ && !c.isTrigger) {
        Rigidbody& rb = *c.body_;
        const glm::quat inverse = glm::inverse(rb.transform().rotation());
        rb.compound_->addChildShape(
            toBullet(inverse * (pose.position - rb.transform().position()), inverse * pose.rotation), c.shape_.get());
        rb.rebuild_ = true;
        c.placement_ = Collider::Placement::InBody;
        // Must be the same formula as in syncCollider, or the next move anywhere would be taken
        // for a move of this collider.
        c.stamp_ = moveStamp(object, &rb.gameObject()) * 31u + rb.scaleVersion_;
        return;
    }
    // Triggers stay out of compounds so that they never push; one on a body
    // follows it as a kinematic object.
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(c.shape_.get());
    // Set before the object is added, as the pair filter refuses an object without a handle.
    c.object_->setUserPointer(&c.handle_);
    int flags = c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object_->setCollisionFlags(flags);
    const btTransform placed = toBullet(pose.position, pose.rotation);
    c.object_->setWorldTransform(placed);
    c.object_->setInterpolationWorldTransform(placed);
    dynamics_->addCollisionObject(c.object_.get(), layers_.groupBits(c.handle_.layer),
                                  layers_.maskBits(c.handle_.layer));
    // Triggers stay awake so that they notice a body leaving; static solids
    // rest like Bullet's own static bodies.
    c.object_->forceActivationState(c.isTrigger || c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics_->updateSingleAabb(c.object_.get());
    c.placement_ = Collider::Placement::Alone;
    c.stamp_ = moveStamp(object);
}

// Takes the collider out of Bullet but keeps its object and shape, which the callers free
// afterwards. Calling it again does nothing, since the placement is None by then.
void PhysicsWorld::unplace(Collider& c) {
    switch (c.placement_) {
        case Collider::Placement::Alone:
            // Before the removal, which takes the manifolds with it.
            if (!c.handle_.trigger && !unloading_) wakeTouching(*c.object_);
            dynamics_->removeCollisionObject(c.object_.get());
            break;
        case Collider::Placement::InBody:
            if (c.body_ && c.body_->compound_) {
                c.body_->compound_->removeChildShape(c.shape_.get());
                c.body_->rebuild_ = true;
            }
            break;
        case Collider::Placement::None: break;
    }
    c.placement_ = Collider::Placement::None;
}

void PhysicsWorld::refreshProxy(btCollisionObject& object) {
    // Bullet makes the new proxy with the old one's bits, and pairs it at once.
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // An object that is not in the world has no proxy, so there are no bits to write.
    if (const PhysicsHandle* handle = handleOf(object); proxy && handle) {
        proxy->m_collisionFilterGroup = layers_.groupBits(handle->layer);
        proxy->m_collisionFilterMask = layers_.maskBits(handle->layer);
    }
    dynamics_->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::wakeTouching(const btCollisionObject& object) {
    // What rests on a collider that moves or goes must not hang in the air.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // A plain activate leaves static and kinematic objects alone, so only simulated neighbours
        // wake. For a collider in a body the manifold names the body, not the child.
        if (m->getBody0() == &object)
            m->getBody1()->activate();
        else if (m->getBody1() == &object)
            m->getBody0()->activate();
    }
}

void PhysicsWorld::sceneUnloading() {
    // Everything of the old scene is about to go: skip waking its neighbours
    // one by one, and wake whatever stays once at the next step.
    unloading_ = true;
    wakeAll_ = true;
}

// --- the step ----------------------------------------------------------------

void PhysicsWorld::fixedStep(double dt) {
    // The order matters: game changes go in first, then Bullet steps, and poses are written back
    // before trigger handlers run, so that handlers see the new positions.
    sync();
    const auto step = static_cast<btScalar>(dt);
    // One substep of exactly this length; the fixed step equals the time passed, so Bullet has no
    // remainder to carry over or interpolate.
    dynamics_->stepSimulation(step, 1, step);
    ++steps_;
    writeBack();
    collectTriggers();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        // A kinematic body follows the game, so only a requested move is written to its transform,
        // after the step has used it.
        if (!rb->handle_.dynamic) {
            if (rb->pendingMove_) {
                rb->transform().setPosition(*rb->pendingMove_);
                rb->pendingMove_.reset();
                rb->stamp_ = moveStamp(rb->gameObject());
            }
            continue;
        }
        const btRigidBody& body = *rb->body_;
        const bool awake = body.isActive();
        // Asleep before and after this step: it has not moved.
        if (!awake && !rb->awake_ && !rb->pendingMove_) continue;
        rb->awake_ = awake;
        rb->pendingMove_.reset();
        const btTransform& pose = body.getWorldTransform();
        rb->transform().setPosition(toGlm(pose.getOrigin()));
        rb->transform().setRotation(toGlm(pose.getRotation()));
        // Taken again after the write, otherwise the next sync would take the simulation's own
        // move for one by the game and teleport the body.
        rb->stamp_ = moveStamp(rb->gameObject());
    }
}

void PhysicsWorld::collectTriggers() {
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& object0 = *m->getBody0();
        const btCollisionObject& object1 = *m->getBody1();
        const PhysicsHandle* h0 = handleOf(object0);
        const PhysicsHandle* h1 = handleOf(object1);
        // Contacts between two solids raise no events here. The test uses the objects' own
        // handles, which is enough because triggers are not put into compounds.
        if (!h0 || !h1 || !(h0->trigger || h1->trigger)) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // Bullet keeps points a little apart too; a trigger needs overlap.
            if (point.getDistance() > 0.0f) continue;
            // For a compound, the point's index picks the child that was touched, so the event
            // names that collider and not the whole body.
            const PhysicsHandle* a = colliderHandleAt(object0, point.m_index0);
            const PhysicsHandle* b = colliderHandleAt(object1, point.m_index1);
            if (a && b && a->collider && b->collider)
                contacts_.touch(*a->collider, a->collider->serial_, *b->collider, b->collider->serial_);
        }
    }
    contacts_.finish(changes_);
    // Index loop and re-checks: a handler may switch colliders off (or off
    // and on again, with a new serial) while we deliver.
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const TriggerContacts::Change change = changes_[i];
        const auto live = [&] {
            return change.pair.first->physics_ == this && change.pair.first->serial_ == change.pair.low &&
                   change.pair.second->physics_ == this && change.pair.second->serial_ == change.pair.high;
        };
        if (!live()) continue;
        deliver(*change.pair.first, *change.pair.second, change.began);
        // Checked again, as the first handler may have removed either collider; the second side
        // then gets no event.
        if (!live()) continue;
        deliver(*change.pair.second, *change.pair.first, change.began);
    }
}

void PhysicsWorld::deliver(Collider& self, Collider& other, bool began) {
    const auto send = [&](GameObject& target) {
        // Components added by a handler wait for the next contact.
        const std::size_t count = target.componentCount();
        // The second bound covers a handler that removes components and shortens the list during
        // the loop.
        for (std::size_t i = 0; i < count && i < target.componentCount(); ++i) {
            if (began)
                target.component(i).dispatchTriggerEnter(other);
            else
                target.component(i).dispatchTriggerExit(other);
        }
    };
    GameObject& own = self.gameObject();
    send(own);
    // A child collider's contacts also reach its body's object.
    if (self.body_ && &self.body_->gameObject() != &own) send(self.body_->gameObject());
}

// --- settings and queries ------------------------------------------------------

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        world_.log().error("Physics: [world] setGravity: the gravity is not finite");
        return;
    }
    gravity_ = gravity;
    dynamics_->setGravity(toBullet(gravity));
    // Bodies opt out of the world's gravity, so the new value is given to each one in the world;
    // the rest take it when they are built. Waking is needed because a sleeping body would stay
    // where it is.
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        applyBodyFields(*rb);
        rb->body_->activate(true);
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!layers_.set(a, b, collide)) {
        world_.log().error("Physics: [layers] setLayerCollision: layers must be 0 to 31, not " + std::to_string(a) +
                           " and " + std::to_string(b));
        return;
    }
    // Only marked here: several changes in a row cost one pass over the proxies, at the next sync,
    // which also wakes the dynamic bodies.
    refilter_ = true;
}

bool PhysicsWorld::checkQuery(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance,
                              const char* what) {
    if (!finite(origin) || !finite(direction) || glm::length(direction) < 1e-6f) {
        world_.log().error(std::string("Physics: [") + what +
                           "] origin and direction must be finite, direction not zero");
        return false;
    }
    // The negated test also refuses NaN. Infinity passes and is cut to the query reach below,
    // through the reference, so the caller computes its end point and hit distance from the
    // shortened value.
    if (!(maxDistance > 0.0f)) {
        world_.log().error(std::string("Physics: [") + what + "] maxDistance must be above 0");
        return false;
    }
    maxDistance = std::min(maxDistance, kQueryReach);
    return true;
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool includeTriggers) {
    if (!checkQuery(origin, direction, maxDistance, "raycast")) return std::nullopt;
    sync();
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + glm::normalize(direction) * maxDistance);
    RayQuery query(from, to, layerMask, includeTriggers);
    dynamics_->rayTest(from, to, query);
    if (!query.hasHit() || !query.collider()) return std::nullopt;
    // The fraction runs from 0 at the origin to 1 at the end point, so 0.25 of a 50 unit ray is a
    // distance of 12.5.
    return RayHit{toGlm(query.m_hitPointWorld), glm::normalize(toGlm(query.m_hitNormalWorld)),
                  query.m_closestHitFraction * maxDistance, query.collider()};
}

std::optional<RayHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, std::uint32_t layerMask, const GameObject* ignore) {
    if (!checkQuery(origin, direction, maxDistance, "sphereCast")) return std::nullopt;
    if (!(radius > 0.0f)) {
        world_.log().error("Physics: [sphereCast] radius must be above 0");
        return std::nullopt;
    }
    sync();
    const btSphereShape probe(radius);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + glm::normalize(direction) * maxDistance);
    SweepQuery query(from, to, layerMask, ignore);
    const btQuaternion still = btQuaternion::getIdentity();
    dynamics_->convexSweepTest(&probe, btTransform(still, from), btTransform(still, to), query);
    if (!query.hasHit() || !query.collider()) return std::nullopt;
    // The distance is how far the sphere's centre travels until it touches, not the distance from
    // the origin to the hit point.
    return RayHit{toGlm(query.m_hitPointWorld), glm::normalize(toGlm(query.m_hitNormalWorld)),
                  query.m_closestHitFraction * maxDistance, query.collider()};
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> found;
    if (!finite(center) || !(radius > 0.0f)) {
        world_.log().error("Physics: [overlapSphere] center must be finite and radius above 0");
        return found;
    }
    sync();
    btSphereShape shape(radius);
    // The probe is never added to the world; contactTest only needs its shape and pose, so both
    // can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(center)));
    OverlapQuery query(probe, layerMask, includeTriggers, found);
    dynamics_->contactTest(&probe, query);
    // Sorting by serial gives the order in which colliders were registered, independent of the
    // order in which Bullet reports them.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    return found;
}

}  // namespace engine
