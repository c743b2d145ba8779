/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and joints. Adding a component
 * only registers a state and marks the structure dirty; Sync later builds shapes, then bodies from
 * their gathered parts, then joints, an order each stage relies on. Step runs Sync, turns queued
 * forces into velocities, lets Bullet advance once, writes the poses back to the Transforms and
 * scans the contacts. The states own the Bullet objects, and components point back at them, so
 * anything that frees a shape or a body must first take it out of the world and drop the joints on
 * it.
 */
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletHeap.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine::detail {

namespace {
// Bullet's own defaults (0.8 m/s) would stop a slowly rolling ball dead.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// The user pointer of the objects made here is set to the ObjectInfo inside their collider or body
// state, which is what makes this cast valid.
const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Trigger pairs need a rigidbody on one side, collision pairs a dynamic one; parts of one body never pair.
bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
  // A null key means no body. It has to be checked first, or two colliders without a body would
  // count as parts of the same one.
  if (a.bodyKey && a.bodyKey == b.bodyKey) return false;
  if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
  // A kinematic platform and static ground give false here, while the same platform and a trigger
  // already passed above because one side has a body.
  return a.dynamic || b.dynamic;
}

float Combine(float a, float b, PhysicsMaterialCombine mode) {
  switch (mode) {
    case PhysicsMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return a;
}

// Relies on the order in which PhysicsMaterialCombine lists its values; moving one there changes
// which mode wins.
PhysicsMaterialCombine Stronger(PhysicsMaterialCombine a, PhysicsMaterialCombine b) { return a > b ? a : b; }

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  auto mode = Stronger(ia ? ia->frictionCombine : PhysicsMaterialCombine::Average,
                       ib ? ib->frictionCombine : PhysicsMaterialCombine::Average);
  // An object without info takes part with the Average mode, the lowest rank, so the other side's
  // mode decides.
  return std::clamp(Combine(a->getFriction(), b->getFriction(), mode), 0.0f, 10.0f);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  auto mode = Stronger(ia ? ia->bounceCombine : PhysicsMaterialCombine::Average,
                       ib ? ib->bounceCombine : PhysicsMaterialCombine::Average);
  // Capped at 1, so a material with a bounciness above 1 cannot make a contact give back more
  // speed than came in.
  return std::clamp(Combine(a->getRestitution(), b->getRestitution(), mode), 0.0f, 1.0f);
}

// Colliders on an object and below it: what a body made there may gather.
std::size_t CollidersUnder(const Transform& t) {
  // Disabled colliders and those that belong to a deeper body are counted too; the number only
  // sizes buffers, so too many does no harm.
  std::size_t n = 0;
  for (const auto& c : t.gameObject().components()) n += dynamic_cast<const Collider*>(c.get()) != nullptr;
  for (const Transform* child : t.children()) n += CollidersUnder(*child);
  return n;
}

// Zero for a root object. WriteBack sorts by it to handle parents before children.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

// Decides whether two broadphase proxies may form a pair. Both must accept the other's group;
// after that the body and trigger rules apply. An object without info passes on its groups alone.
bool PhysicsWorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;
  return PairAllowed(*a, *b);
}

PhysicsWorldImpl::PhysicsWorldImpl(Engine& engine) : engine_(engine) {
  // Already done while the program started; naming it here links the heap into every program
  // that has a physics world.
  BulletHeap::Install();
  // All bits set: every layer collides with every layer until SetLayersCollide clears a pair.
  collides_.fill(0xffffffffu);
  // Gravity and drag are applied to velocities before each step (see ApplyMotion), so Bullet has none.
  world_.setGravity(btVector3(0, 0, 0));
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // These two callbacks are globals of Bullet and not settings of this world, so they act on every
  // Bullet world in the program.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  world_.getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold_;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  contacts_.Clear();
  // Joints go before bodies because their constraints refer to the rigid bodies. The pointers in
  // each component are cleared as well, so one that outlives the world does not reach into freed
  // states.
  for (auto& j : joints_) {
    DropJoint(*j);
    j->owner->state_ = nullptr;
    j->owner->world_ = nullptr;
  }
  joints_.clear();
  // Bullet's world walks its objects when it goes, so every object leaves it first.
  for (auto& b : bodies_) {
    if (b->inWorld) world_.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->owner->state_ = nullptr;
    b->owner->world_ = nullptr;
  }
  for (auto& c : colliders_) {
    RemoveOwnObject(*c);
    c->owner->state_ = nullptr;
    c->owner->world_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
  // The pair cache holds a plain pointer to filter_, which is taken back before the members are
  // destroyed.
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

// --- registry ---------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider* c) {
  // A set state_ means the collider is already registered, so a second call changes nothing.
  if (!c || c->state_) return;
  auto s = std::make_unique<ColliderState>();
  s->owner = c;
  // One counter serves colliders, bodies and joints and is not wound back here, so a collider
  // enabled again gets a new id and moves to the end of the query order.
  s->id = nextId_++;
  s->info.collider = s.get();
  c->state_ = s.get();
  c->world_ = this;
  liveColliders_[s->id] = s.get();
  colliders_.push_back(std::move(s));
  // No shape or Bullet object exists yet; the next Sync makes them.
  structureDirty_ = true;
  ReserveForContents();
}

void PhysicsWorldImpl::ReserveForContents() {
  contentsChanged_ = true;
  // Counts rounded up to a power of two, so a level of a hundred parts grows the room a few
  // times as they join, not once per part.
  const std::size_t colliders = std::bit_ceil(colliders_.size()), bodies = std::bit_ceil(bodies_.size());
  const std::size_t points = colliders * kContactPointsPerCollider;
  contacts_.Reserve(points);
  solver_.Reserve(bodies, points, std::bit_ceil(joints_.size()));
  // A query meets each collider at most once, but a ray meets a mesh at every triangle it crosses.
  overlapScratch.reserve(colliders);
  candidateScratch.reserve(colliders);
  rayScratch.reserve(colliders * kRayHitsPerCollider);
  nearestScratch.reserve(colliders);
  hitScratch.reserve(colliders);
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
  if (!c || !c->state_) return;
  ColliderState* s = c->state_;
  // The Bullet object and any body that uses the shape must let go before the erase below, since
  // that frees the state and the shape with it. A body losing a part is marked dirty and rebuilt
  // at the next Sync.
  RemoveOwnObject(*s);
  for (auto& b : bodies_)
    if (b->Uses(s)) DetachBodyShape(*b);
  liveColliders_.erase(s->id);
  c->state_ = nullptr;
  c->world_ = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == s; });
  if (it != colliders_.end()) colliders_.erase(it);
  structureDirty_ = true;
}

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
  if (!rb || rb->state_) return;
  const GameObject* go = &rb->gameObject();
  // One body per object. The refused Rigidbody keeps a null state_, so it is not simulated and
  // removing it later does not disturb the first one.
  if (bodyByObject_.count(go)) {
    Log::Error("'" + rb->gameObject().name() + "' already has a Rigidbody; the second one is ignored");
    return;
  }
  auto b = std::make_unique<BodyState>();
  b->owner = rb;
  b->id = nextId_++;
  b->info.body = b.get();
  // These hold for the whole life of the body, whereas its layer, kind and materials are refreshed
  // at each sync.
  b->info.hasBody = true;
  b->info.bodyKey = b.get();
  // Room for every part now, while the body is being enabled, rather than at the first steps.
  const std::size_t parts = CollidersUnder(rb->transform());
  b->gathered.reserve(parts);
  b->parts.reserve(parts);
  b->scratchParts.reserve(parts);
  rb->state_ = b.get();
  rb->world_ = this;
  bodyByObject_[go] = b.get();
  bodies_.push_back(std::move(b));
  structureDirty_ = true;
  ReserveForContents();
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
  if (!rb || !rb->state_) return;
  BodyState* b = rb->state_;
  if (b->body) {
    // Kept on the component, so a body enabled again carries on as it was.
    rb->velocity_ = ToVec(b->body->getLinearVelocity());
    rb->angularVelocity_ = ToVec(b->body->getAngularVelocity());
  }
  // Constraints refer to the rigid body, so they must leave the world before it does.
  DropJoints(b);
  if (b->inWorld) world_.removeRigidBody(b->body.get());
  b->inWorld = false;
  // Forgets the body at once, as its state is freed below. The next Sync looks for another body
  // further up, or gives each collider an object of its own.
  for (auto& c : colliders_)
    if (c->body == b) c->body = nullptr;
  bodyByObject_.erase(&rb->gameObject());
  rb->state_ = nullptr;
  rb->world_ = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == b; });
  if (it != bodies_.end()) bodies_.erase(it);
  structureDirty_ = true;
}

// Walks from the collider's object towards the root and takes the first body found, so a body
// nested under another one keeps the colliders below it to itself.
BodyState* PhysicsWorldImpl::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

// --- sync -------------------------------------------------------------------------------------

void PhysicsWorldImpl::BuildShape(ColliderState& c, const ShapeDesc& desc) {
  // Whatever holds the old shape lets go of it first.
  for (auto& b : bodies_)
    if (b->Uses(&c)) DetachBodyShape(*b);
  // Also clears objectShape, so that SyncOwnObject adds the object again with the new shape.
  RemoveOwnObject(c);
  BuiltShape built = ShapeFactory::Build(desc);
  c.shape = std::move(built.shape);
  c.triangles = std::move(built.triangles);
  c.desc = desc;
  // Set even when no shape came out; otherwise an empty mesh would be built, and its error logged,
  // at every sync.
  c.built = true;
  if (!c.shape && desc.type == ShapeDesc::Type::Mesh)
    Log::Error("MeshCollider on '" + c.owner->gameObject().name() + "' has no triangles; it collides with nothing");
}

// Brings Bullet up to date with the components. Colliders come first and sort themselves into the
// gathered lists of their bodies, bodies then compare those lists with what they were built from,
// and joints come last because they need bodies that are in the world.
void PhysicsWorldImpl::Sync() {
  for (auto& b : bodies_) b->gathered.clear();
  for (auto& up : colliders_) {
    ColliderState& c = *up;
    Collider& col = *c.owner;
    // Looked up anew each time, so a collider moved under another parent changes body without
    // being registered again.
    c.body = FindBody(col);
    // Triggers do not become parts: as members of the compound they would push things. They keep
    // an object of their own that follows the Transform.
    bool part = c.body && !col.isTrigger();
    ShapeDesc raw;
    col.Describe(raw);
    ShapeDesc desc = ShapeFactory::Scaled(raw, col.transform().lossyScale());
    if (desc.type == ShapeDesc::Type::Mesh && part && !c.body->owner->isKinematic() && !desc.convex) {
      // Bullet cannot move a triangle soup dynamically; use its hull.
      desc.convex = true;
      if (!c.hullWarned)
        Log::Error("MeshCollider on '" + col.gameObject().name() +
                   "' is on a dynamic body but not convex; it collides as its convex hull");
      c.hullWarned = true;
    }
    // The scale is part of the description, so scaling an object rebuilds its shape, while moving
    // it does not.
    if (!c.built || !(desc == c.desc)) BuildShape(c, desc);
    if (part) {
      // The collider may have been on its own until now; without this it would be in the world
      // twice, alone and as a part.
      RemoveOwnObject(c);
      if (c.shape) c.body->gathered.push_back(&c);
    } else {
      SyncOwnObject(c);
    }
  }
  for (auto& b : bodies_) SyncBody(*b);
  SyncJoints();
  // A changed layer matrix does not alter any ObjectInfo, so the comparisons above miss it and
  // every object in the world has its filter set again.
  if (matrixDirty_) {
    for (auto& c : colliders_)
      if (c->inWorld) Refilter(*c->object, c->info);
    for (auto& b : bodies_)
      if (b->inWorld) Refilter(*b->body, b->info);
    matrixDirty_ = false;
  }
  structureDirty_ = false;
  // Bullet's own lists (islands, pair caches, a new pair's algorithm) come from the block pool.
  // Once per sync after parts joined, room is made there for the world as it now stands, which
  // also makes up what this sync took, so a moment busier than any before finds blocks free.
  if (contentsChanged_) BulletHeap::ReserveForBodies(std::bit_ceil(bodies_.size()));
  contentsChanged_ = false;
}

// May be called when the object is not in the world. The object itself is kept for reuse; only its
// place in the world goes.
void PhysicsWorldImpl::RemoveOwnObject(ColliderState& c) {
  if (c.inWorld) world_.removeCollisionObject(c.object.get());
  c.inWorld = false;
  c.objectShape = nullptr;
}

void PhysicsWorldImpl::Refilter(btCollisionObject& obj, const ObjectInfo& info) {
  btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
  // No proxy means the object is not in the world; its group and mask are given when it is added.
  if (!proxy) return;
  proxy->m_collisionFilterGroup = GroupOf(info.layer);
  proxy->m_collisionFilterMask = MaskOf(info.layer);
  // Drops the object's pairs; the next broadphase pass finds the ones still allowed.
  world_.refreshBroadphaseProxy(&obj);
}

// Handles colliders that are not parts of a body. The object is added anew when the shape changed,
// and otherwise only moved or filtered again when something differs from the last sync.
void PhysicsWorldImpl::SyncOwnObject(ColliderState& c) {
  if (!c.shape) {
    RemoveOwnObject(c);
    return;
  }
  Collider& col = *c.owner;
  const PhysicsMaterial& mat = col.material();
  // A copy, so the new values can be compared with the old ones before they replace them.
  ObjectInfo info = c.info;
  info.layer = col.gameObject().layer();
  info.trigger = col.isTrigger();
  info.hasBody = c.body != nullptr;
  info.dynamic = c.body && !c.body->owner->isKinematic();
  info.bodyKey = c.body;
  info.frictionCombine = mat.frictionCombine;
  info.bounceCombine = mat.bounceCombine;

  Transform& t = col.transform();
  // TransformPoint applies the scale to the centre; the shape has its own scale built in already.
  Vec3 p = t.TransformPoint(c.desc.center);
  Quat q = t.rotation();
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c.info);
  }
  btCollisionObject& o = *c.object;
  o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                      (info.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  o.setFriction(mat.dynamicFriction);
  o.setRestitution(mat.bounciness);

  if (!c.inWorld || c.objectShape != c.shape.get()) {
    RemoveOwnObject(c);
    o.setCollisionShape(c.shape.get());
    o.setWorldTransform(ToBt(p, q));
    o.setInterpolationWorldTransform(ToBt(p, q));
    // Written before the object is added, because the pair filter reads it through the user
    // pointer.
    c.info = info;
    world_.addCollisionObject(&o, GroupOf(info.layer), MaskOf(info.layer));
    c.objectShape = c.shape.get();
    c.inWorld = true;
    c.lastPos = p;
    c.lastRot = q;
    return;
  }
  if (p != c.lastPos || q != c.lastRot) {
    o.setWorldTransform(ToBt(p, q));
    o.setInterpolationWorldTransform(ToBt(p, q));
    // Updates the bounds right away, so a query made before the next step finds the collider at
    // its new place.
    world_.updateSingleAabb(&o);
    c.lastPos = p;
    c.lastRot = q;
  }
  // Must be worked out before c.info is overwritten in the next statement.
  bool refilter = !info.SameFilter(c.info);
  c.info = info;
  if (refilter) Refilter(o, c.info);
}

// Takes the body out of the world and leaves it with the empty shape, so that a part's shape can
// be freed. The rigid body stays and keeps its velocities; the dirty flag makes the next SyncBody
// build it again from the gathered parts.
void PhysicsWorldImpl::DetachBodyShape(BodyState& b) {
  DropJoints(&b);
  if (b.inWorld) world_.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.body) b.body->setCollisionShape(&b.empty);
  b.compound.reset();
  b.parts.clear();
  b.dirty = true;
}

// Compares a body with what it was last built from and does the least that is needed: a full
// rebuild for new parts or a change of kind, new mass values for a change of mass alone, then
// constraints, collision mode, material, filter and pose.
void PhysicsWorldImpl::SyncBody(BodyState& b) {
  Rigidbody& rb = *b.owner;
  Transform& t = rb.transform();
  Vec3 bodyScale = t.lossyScale();

  // Each part's pose in the body, from local transforms only, so it does not drift as the body moves.
  // Into a buffer of the body kept between syncs; a rebuild swaps it with the built parts, so
  // both buffers stay.
  std::vector<BodyState::Part>& parts = b.scratchParts;
  parts.clear();
  for (ColliderState* c : b.gathered) {
    // Multiplies the local transforms from the collider's object up to, but not including, the
    // body's object.
    Mat4 rel(1.0f);
    Quat relRot(1, 0, 0, 0);
    for (const Transform* x = &c->owner->transform(); x && x != &t; x = x->parent()) {
      Mat4 local = glm::translate(Mat4(1.0f), x->localPosition()) * glm::mat4_cast(x->localRotation()) *
                   glm::scale(Mat4(1.0f), x->localScale());
      rel = local * rel;
      relRot = x->localRotation() * relRot;
    }
    // The body's own scale comes in here. With a body scale of 2, a child at (1,0,0) and a centre
    // of (0,0.5,0), the point is (1,0.5,0) in the body's object and the part sits at (2,1,0).
    parts.push_back({c, c->desc, bodyScale * Vec3(rel * Vec4(c->desc.center, 1.0f)), relRot});
  }

  bool kin = rb.isKinematic_;
  if (b.dirty || !b.body || kin != b.kinematic || !(parts == b.parts)) {
    RebuildBody(b);
  } else if (!kin && rb.mass_ != b.builtMass) {
    // Bullet takes an inertia of zero as unable to turn, so a body with no parts gets its mass on
    // each axis instead.
    btVector3 inertia(1, 1, 1);
    if (b.parts.size() == 1)
      b.parts[0].collider->shape->calculateLocalInertia(rb.mass_, inertia);
    else if (b.compound)
      b.compound->calculateLocalInertia(rb.mass_, inertia);
    else
      inertia *= rb.mass_;
    b.body->setMassProps(rb.mass_, inertia);
    b.body->updateInertiaTensor();
    b.builtMass = rb.mass_;
  }
  btRigidBody& body = *b.body;

  if (rb.constraints_ != b.builtConstraints) {
    int c = rb.constraints_;
    using namespace RigidbodyConstraints;
    // A factor of 0 blocks an axis and 1 leaves it free. RebuildBody sets builtConstraints to -1,
    // so the factors are applied again after each rebuild.
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    b.builtConstraints = c;
  }
  // The 100 keeps kinematic and dynamic bodies with the same collision mode apart, so switching
  // kind runs this block again.
  int mode = static_cast<int>(rb.collisionMode_) + (kin ? 100 : 0);
  if (mode != b.builtCollisionMode) {
    if (kin || rb.collisionMode_ == CollisionDetectionMode::Discrete) {
      body.setCcdMotionThreshold(0);
      body.setCcdSweptSphereRadius(0);
    } else {
      btVector3 mn, mx;
      body.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 size = mx - mn;
      // Half the shortest side of the bounds. Bounds of 2 by 1 by 4 give 0.5, so Bullet sweeps the
      // body once it moves more than 0.25 in a step, using a sphere of radius 0.45 that stays
      // inside the shape.
      float inscribed = 0.5f * size[size.minAxis()];
      body.setCcdMotionThreshold(inscribed * 0.5f);
      body.setCcdSweptSphereRadius(inscribed * 0.9f);
    }
    b.builtCollisionMode = mode;
  }
  // A rigid body has one friction and one bounce value, so the first part's material speaks for
  // all of them; a body without parts uses the defaults.
  PhysicsMaterial mat = b.parts.empty() ? PhysicsMaterial{} : b.parts[0].collider->owner->material();
  body.setFriction(mat.dynamicFriction);
  body.setRestitution(mat.bounciness);
  ObjectInfo info = b.info;
  info.layer = rb.gameObject().layer();
  info.dynamic = !kin;
  info.frictionCombine = mat.frictionCombine;
  info.bounceCombine = mat.bounceCombine;
  bool refilter = !info.SameFilter(b.info);
  b.info = info;
  if (refilter && b.inWorld) Refilter(body, b.info);

  // Pose.
  if (kin) {
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
      const btTransform& cur = body.getWorldTransform();
      Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : ToVec(cur.getOrigin());
      Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : ToQuat(cur.getRotation());
      // The interpolation pose stays behind, so Bullet gives the body the velocity of the move.
      body.setWorldTransform(ToBt(p, q));
      // The Transform keeps its old pose for now; WriteBack sets it to movePos and moveRot after
      // the step.
      b.moved = true;
      b.movePos = p;
      b.moveRot = q;
    } else {
      Vec3 p = t.position();
      Quat q = t.rotation();
      if (p != b.lastPos || q != b.lastRot) {
        // Set through the Transform: a teleport, no push velocity.
        body.setWorldTransform(ToBt(p, q));
        body.setInterpolationWorldTransform(ToBt(p, q));
        b.lastPos = p;
        b.lastRot = q;
      }
    }
  } else {
    Vec3 p = t.position();
    Quat q = t.rotation();
    // WriteBack noted the pose it wrote, so any difference now comes from someone setting the
    // Transform since.
    bool teleport = p != b.lastPos || q != b.lastRot;
    // On a dynamic body a queued move is a jump as well and replaces what the Transform says.
    if (rb.hasMovePosition_) {
      p = rb.movePosition_;
      teleport = true;
    }
    if (rb.hasMoveRotation_) {
      q = rb.moveRotation_;
      teleport = true;
    }
    if (teleport) {
      body.setWorldTransform(ToBt(p, q));
      body.setInterpolationWorldTransform(ToBt(p, q));
      // The inertia in world space depends on the rotation, which may just have changed.
      body.updateInertiaTensor();
      // A sleeping body would otherwise stay hanging where it was put.
      body.activate(true);
      if (b.inWorld) world_.updateSingleAabb(&body);
      if (rb.hasMovePosition_ || rb.hasMoveRotation_) t.SetPositionAndRotation(p, q);
      // Read back and not copied from p and q: the Transform may return slightly different
      // numbers, which the next sync would take for another teleport.
      b.lastPos = t.position();
      b.lastRot = t.rotation();
    }
  }
  // Queued moves are used once, even if a query causes the sync before the step does.
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
}

// Builds the rigid body from scratchParts, or gives an existing one a new shape and mass, and puts
// it into the world. The motion is carried over, so adding a part in flight does not stop the
// body.
void PhysicsWorldImpl::RebuildBody(BodyState& b) {
  const std::vector<BodyState::Part>& parts = b.scratchParts;
  Rigidbody& rb = *b.owner;
  Transform& t = rb.transform();
  bool kin = rb.isKinematic_;
  // The component's values count only for the first build; after that Bullet holds the current
  // ones.
  Vec3 v = rb.velocity_, w = rb.angularVelocity_;
  bool asleep = rb.sleeping_;
  if (b.body) {
    v = ToVec(b.body->getLinearVelocity());
    w = ToVec(b.body->getAngularVelocity());
    asleep = b.body->getActivationState() == ISLAND_SLEEPING;
    if (b.kinematic != kin) v = w = Vec3(0);  // switching kind starts at rest
  }
  if (kin) v = w = Vec3(0);
  // The constraints go, but each joint keeps its frames, so SyncJoints can make it again in this
  // same sync without changing its rest pose.
  DropJoints(&b);
  if (b.inWorld) world_.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.body) b.body->setCollisionShape(&b.empty);
  b.compound.reset();

  btCollisionShape* shape = &b.empty;
  // A single part sitting exactly at the body's origin without rotation needs no compound; its
  // shape is used as it is.
  bool direct = parts.size() == 1 && parts[0].position == Vec3(0) && parts[0].rotation == Quat(1, 0, 0, 0);
  if (direct) {
    shape = parts[0].collider->shape.get();
  } else if (!parts.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    // The order matters: Resolve and Overlap take the child's index as the index of the part.
    for (auto& p : parts) b.compound->addChildShape(ToBt(p.position, p.rotation), p.collider->shape.get());
    shape = b.compound.get();
  }
  // Bullet expects a mass of zero for a body that forces do not move.
  float mass = kin ? 0.0f : rb.mass_;
  btVector3 inertia(0, 0, 0);
  if (!kin) {
    if (parts.empty())
      inertia = btVector3(1, 1, 1) * mass;
    else if (parts.size() == 1)
      parts[0].collider->shape->calculateLocalInertia(mass, inertia);
    else
      b.compound->calculateLocalInertia(mass, inertia);
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b.info);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  btRigidBody& body = *b.body;
  // setMassProps marks a body of mass zero as static, so both flags are cleared before the
  // kinematic one is set.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(btVector3(0, 0, 0));
  // Drag is applied in ApplyMotion; damping here would slow the body twice.
  body.setDamping(0, 0);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  btTransform tr = ToBt(t.position(), t.rotation());
  body.setWorldTransform(tr);
  // The same pose as above, so Bullet does not read the rebuild as movement.
  body.setInterpolationWorldTransform(tr);
  body.setLinearVelocity(ToBt(v));
  body.setAngularVelocity(ToBt(w));
  body.setInterpolationLinearVelocity(ToBt(v));
  body.setInterpolationAngularVelocity(ToBt(w));
  body.updateInertiaTensor();
  if (kin) {
    // A kinematic body must not fall asleep, since it moves by its Transform and not by forces.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The forced call is needed for a body that was kinematic until now: the plain setter does not
    // leave DISABLE_DEACTIVATION.
    body.forceActivationState(asleep ? ISLAND_SLEEPING : ACTIVE_TAG);
    body.setDeactivationTime(0);
  }

  PhysicsMaterial mat = parts.empty() ? PhysicsMaterial{} : parts[0].collider->owner->material();
  // Filled in before addRigidBody, because the pair filter reads the layer and the kind as soon as
  // pairs are looked for.
  b.info.layer = rb.gameObject().layer();
  b.info.dynamic = !kin;
  b.info.frictionCombine = mat.frictionCombine;
  b.info.bounceCombine = mat.bounceCombine;
  // No real value is -1, so SyncBody sets the axis factors and the sweep sizes again right after
  // this returns.
  b.builtConstraints = -1;
  b.builtCollisionMode = -1;
  world_.addRigidBody(&body, GroupOf(b.info.layer), MaskOf(b.info.layer));
  b.inWorld = true;
  // From here on the reference parts names the old list, so nothing below may read it.
  b.parts.swap(b.scratchParts);
  b.kinematic = kin;
  b.builtMass = rb.mass_;
  b.dirty = false;
  b.lastPos = t.position();
  b.lastRot = t.rotation();
}

// --- joints ---------------------------------------------------------------------------------

void PhysicsWorldImpl::AddJoint(CharacterJoint* j) {
  // The constraint itself is made by SyncJoints, once the bodies are in the world.
  if (!j || j->state_) return;
  auto s = std::make_unique<JointState>();
  s->owner = j;
  s->id = nextId_++;
  j->state_ = s.get();
  j->world_ = this;
  joints_.push_back(std::move(s));
  structureDirty_ = true;
  ReserveForContents();
}

void PhysicsWorldImpl::RemoveJoint(CharacterJoint* j) {
  if (!j || !j->state_) return;
  JointState* s = j->state_;
  // Takes the constraint out of the world before the state that owns it is erased.
  DropJoint(*s);
  j->state_ = nullptr;
  j->world_ = nullptr;
  auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == s; });
  if (it != joints_.end()) joints_.erase(it);
}

// With frames set, the joint is taken down and its frames are worked out again from the poses the
// bodies have then. Otherwise only the limits changed and the constraint is adjusted in place.
void PhysicsWorldImpl::JointChanged(CharacterJoint* j, bool frames) {
  JointState* s = j->state_;
  if (!s) return;
  if (frames) {
    DropJoint(*s);
    s->haveFrames = false;
  } else if (s->constraint) {
    ApplyJointLimits(*s);
  }
  structureDirty_ = true;
}

void PhysicsWorldImpl::DropJoint(JointState& j) {
  // Bullet keeps a plain pointer to the constraint, so it is removed there before it is freed. The
  // frames are left alone for a later rebuild.
  if (j.constraint) world_.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void PhysicsWorldImpl::DropJoints(const BodyState* b) {
  for (auto& j : joints_)
    if (j->constraint && (j->a == b || j->b == b)) DropJoint(*j);
}

void PhysicsWorldImpl::ApplyJointLimits(JointState& j) {
  CharacterJoint& cj = *j.owner;
  // A range from -20 to 70 degrees has its middle at 25, so B's frame turns by 25 and the limit is
  // 45 to either side.
  float low = glm::radians(cj.lowTwist_), high = glm::radians(cj.highTwist_);
  // Bullet's twist limit is symmetric; turning B's frame by the middle of the range centres it.
  float mid = (low + high) * 0.5f;
  btTransform shift(btQuaternion(btVector3(1, 0, 0), mid));
  j.constraint->setFrames(j.frameA, j.frameB * shift);
  // Bullet swings about the frame's z first (span 1), then y (span 2); the swing axis is y.
  j.constraint->setLimit(glm::radians(cj.swing2_), glm::radians(cj.swing1_), (high - low) * 0.5f);
}

// Makes the constraints that are missing and drops those whose bodies, or whose collision setting,
// have changed. A joint whose bodies are not ready waits and is tried again at the next sync.
void PhysicsWorldImpl::SyncJoints() {
  for (auto& up : joints_) {
    JointState& j = *up;
    CharacterJoint& cj = *j.owner;
    auto it = bodyByObject_.find(&cj.gameObject());
    BodyState* a = it == bodyByObject_.end() ? nullptr : it->second;
    Rigidbody* connected = cj.connectedBody_.get();
    BodyState* b = connected ? connected->state_ : nullptr;
    // Without a connected body the joint hangs from the world. With one, that body must be in the
    // world too and must not be the joint's own.
    bool ready = a && a->inWorld && (!connected || (b && b->inWorld)) && a != b;
    if (j.constraint && (!ready || j.a != a || j.b != b || j.collide != cj.enableCollision_)) DropJoint(j);
    if (!ready) {
      if (!a && !j.warned) Log::Error("CharacterJoint on '" + cj.gameObject().name() + "' needs a Rigidbody on its object");
      // Logged once while the body is missing; the flag clears when one turns up, so losing it
      // again logs again.
      j.warned = !a;
      continue;
    }
    if (j.constraint) continue;
    btRigidBody& bodyA = *a->body;
    // Bullet's shared immovable body stands in for the world.
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    // The frames are taken once and then kept, so a joint rebuilt in mid swing does not take that
    // pose as its rest pose.
    if (!j.haveFrames) {
      // The joint frame: twist along x = axis, swing axis as y, anchor in A's (unscaled) body space.
      Transform& t = cj.transform();
      Vec3 x = V3::Normalized(cj.axis_);
      if (x == Vec3(0)) x = Vec3(1, 0, 0);
      // Removes the part of the swing axis that lies along the twist axis, so the two are at right
      // angles.
      Vec3 y = cj.swingAxis_ - x * glm::dot(x, cj.swingAxis_);
      y = V3::Normalized(y);
      // The swing axis was zero or parallel to x, so another direction across x is chosen. The 0.9
      // test avoids crossing x with an axis it almost follows, which would give a vector near
      // zero.
      if (y == Vec3(0)) y = V3::Normalized(std::fabs(x.y) < 0.9f ? glm::cross(Vec3(0, 1, 0), x) : glm::cross(Vec3(1, 0, 0), x));
      Vec3 z = glm::cross(x, y);
      // The constructor takes rows, so x, y and z end up as the columns.
      btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
      j.frameA = btTransform(basis, ToBt(t.lossyScale() * cj.anchor_));
      btTransform world = bodyA.getWorldTransform() * j.frameA;
      // Puts both frames at the same place in the world, so the joint starts without strain. The
      // fixed body sits at the origin, so for it the world frame is used directly.
      j.frameB = b ? bodyB.getWorldTransform().inverse() * world : world;
      j.haveFrames = true;
    }
    j.constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, j.frameA, j.frameB);
    ApplyJointLimits(j);
    // The second argument turns off collisions between the linked bodies, hence the negation.
    world_.addConstraint(j.constraint.get(), !cj.enableCollision_);
    if (!cj.enableCollision_ && b && bodyA.getBroadphaseHandle() && bodyB.getBroadphaseHandle())
      // A pair found before the joint would keep its old contact points; drop it.
      broadphase_.getOverlappingPairCache()->removeOverlappingPair(bodyA.getBroadphaseHandle(),
                                                                  bodyB.getBroadphaseHandle(), &dispatcher_);
    j.a = a;
    j.b = b;
    j.collide = cj.enableCollision_;
  }
}

// --- step -------------------------------------------------------------------------------------

void PhysicsWorldImpl::ApplyMotion(BodyState& b, float dt) {
  // Adds up what was queued since the last step and sets the velocities Bullet starts from. Forces
  // and torques act over dt, impulses at once; accelerations and velocity changes leave the mass
  // out.
  Rigidbody& rb = *b.owner;
  btRigidBody& body = *b.body;
  auto clearQueued = [&rb] {
    rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vec3(0);
    rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vec3(0);
  };
  if (b.kinematic) {
    clearQueued();  // forces do not move kinematic bodies
    return;
  }
  float m = rb.mass_;
  // For a mass of 2 and a dt of 0.02, a force of 10 adds 0.1 and an impulse of 4 adds 2.
  Vec3 dv = rb.force_ * (dt / m) + rb.acceleration_ * dt + rb.impulse_ / m + rb.velocityChange_;
  body.updateInertiaTensor();
  Vec3 angularImpulse = rb.torque_ * dt + rb.angularImpulse_;
  Vec3 dw = ToVec(body.getInvInertiaTensorWorld() * ToBt(angularImpulse)) + rb.angularAcceleration_ * dt +
            rb.angularVelocityChange_;
  // Cleared before the sleep check below, so nothing queued is left over for a later step.
  clearQueued();
  // Only queued motion wakes a body; gravity does not, or nothing could ever stay asleep.
  if (dv != Vec3(0) || dw != Vec3(0)) body.activate(true);
  if (!body.isActive()) {
    b.stepVelocity = Vec3(0);
    return;
  }
  Vec3 v = ToVec(body.getLinearVelocity()) + dv;
  if (rb.useGravity_) v += gravity_ * dt;
  // With a dt of 0.02, a drag of 5 keeps 0.9 of the speed. Above 50 the factor would turn negative
  // and reverse the motion, so it stops at 0.
  v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
  // Frozen axes have a factor of 0, which also removes speed the body had before they were frozen.
  v *= ToVec(body.getLinearFactor());
  Vec3 w = (ToVec(body.getAngularVelocity()) + dw) * std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
  float wl = glm::length(w);
  // Scales the whole vector, so the speed is capped and the axis of rotation stays the same.
  if (wl > rb.maxAngularVelocity_ && wl > 0) w *= rb.maxAngularVelocity_ / wl;
  w *= ToVec(body.getAngularFactor());
  body.setLinearVelocity(ToBt(v));
  body.setAngularVelocity(ToBt(w));
  // The speed the body goes into the step with, before the solver changes it at contacts.
  b.stepVelocity = v;
}

void PhysicsWorldImpl::Step(float dt) {
  // Comes first: ApplyMotion needs the present mass, inertia and constraints, and kinematic moves
  // must be in place before Bullet advances.
  Sync();
  world_.getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold_;
  for (auto& b : bodies_)
    if (b->body) ApplyMotion(*b, dt);
  // No substeps: exactly one step of dt, the same on every run.
  world_.stepSimulation(dt, 0, dt);
  // Bullet works out a kinematic body's velocity from its change of pose during the step, so it
  // can be read only now.
  for (auto& b : bodies_)
    if (b->body && b->kinematic) b->stepVelocity = ToVec(b->body->getLinearVelocity());
  WriteBack();
  // Runs after the poses are written; the callbacks themselves wait for DispatchContacts.
  contacts_.Scan(dispatcher_, liveColliders_);
}

void PhysicsWorldImpl::WriteBack() {
  // Parents first: a child's world pose is written under its parent's new one.
  std::vector<std::pair<int, BodyState*>>& order = writeOrder_;
  order.clear();
  for (auto& b : bodies_)
    if (b->body && b->inWorld) order.emplace_back(Depth(b->owner->transform()), b.get());
  // Sorts by depth, so a parent at depth 0 is written before its child at depth 1.
  InsertionSort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) {
    Transform& t = b->owner->transform();
    if (!b->kinematic) {
      const btTransform& tr = b->body->getWorldTransform();
      t.SetPositionAndRotation(ToVec(tr.getOrigin()), ToQuat(tr.getRotation()));
    } else if (b->moved) {
      t.SetPositionAndRotation(b->movePos, b->moveRot);
      b->moved = false;
    }
  }
  // A second pass, once every Transform has its final pose. Sync compares against these values, so
  // only changes made after the step look like teleports.
  for (auto& [depth, b] : order) {
    Transform& t = b->owner->transform();
    b->lastPos = t.position();
    b->lastRot = t.rotation();
  }
}

// --- settings and lookups ---------------------------------------------------------------------

bool PhysicsWorldImpl::LayersCollide(int a, int b) const {
  // Checked before the shift, which is undefined for a negative count or one past 31.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collides_[a] >> b) & 1u;
}

void PhysicsWorldImpl::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  if (collide) {
    // Both rows are changed to keep the matrix symmetric: for layers 3 and 8, bit 8 of row 3 and
    // bit 3 of row 8.
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
  // Nothing is refiltered here; the flag makes the next Sync go over all objects in the world
  // once.
  matrixDirty_ = true;
  structureDirty_ = true;
}

void PhysicsWorldImpl::SetBounceThreshold(float v) {
  // Negative speeds become 0. Step sets the solver's value again, so the member is the one that
  // counts.
  bounceThreshold_ = std::max(0.0f, v);
  world_.getSolverInfo().m_restitutionVelocityThreshold = bounceThreshold_;
}

// Finds the collider behind a Bullet object. The object names it directly for a static collider or
// a trigger; for a body the index chooses among the parts.
ColliderState* PhysicsWorldImpl::Resolve(const btCollisionObject* obj, int index) {
  const ObjectInfo* info = InfoOf(obj);
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const auto& parts = info->body->parts;
  if (parts.empty()) return nullptr;
  // The index is not looked at here: when the only part is a mesh, it is the number of a triangle.
  if (parts.size() == 1) return parts[0].collider;
  if (index >= 0 && index < static_cast<int>(parts.size())) return parts[index].collider;
  return parts[0].collider;
}

// Gives the pose Bullet has for a shape, either from the collider's own object or from its body
// and the part's place in it. A collider that is in neither gets the identity.
btTransform PhysicsWorldImpl::ShapeTransform(const ColliderState& c) {
  if (c.inWorld && c.object) return c.object->getWorldTransform();
  if (c.body && c.body->body)
    for (auto& p : c.body->parts)
      if (p.collider == &c) return c.body->body->getWorldTransform() * ToBt(p.position, p.rotation);
  return btTransform::getIdentity();
}

}  // namespace engine::detail
