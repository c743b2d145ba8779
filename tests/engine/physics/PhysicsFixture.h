/*
 * Supplies the shared base for physics tests: an engine on a manual clock, a physics world
 * installed in it, builders for test bodies and a component that records contacts. A test builds
 * objects, calls Steps to advance time by fixed 0.02 s frames, then reads transforms or the
 * recorded lines.
 */
#pragma once
// A running engine with its physics world, and quick builders for the usual test bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Writes every contact callback it gets as "<receiver>.<Event>:<other>".
class ContactLog : public Component {
 public:
  // Neither vector is owned, so both must outlive the callbacks. Leave out contacts to record text
  // only.
  ContactLog(std::vector<std::string>* out, std::vector<Contact>* contacts = nullptr)
      : out_(out), contacts_(contacts) {}
  void OnTriggerEnter(const Contact& c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(const Contact& c) override { Add("TriggerStay", c); }
  void OnTriggerExit(const Contact& c) override { Add("TriggerExit", c); }
  void OnCollisionEnter(const Contact& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay(const Contact& c) override { Add("CollisionStay", c); }
  void OnCollisionExit(const Contact& c) override { Add("CollisionExit", c); }

 private:
  void Add(const char* what, const Contact& c) {
    // The names are copied into the line at once, so it stays readable after either object is
    // destroyed. An empty other is written as "?".
    out_->push_back(gameObject().name() + "." + what + ":" + (c.other ? c.other->name() : std::string("?")));
    if (contacts_) contacts_->push_back(c);
  }
  std::vector<std::string>* out_;
  std::vector<Contact>* contacts_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Echo is a global switch: off for the life of the test object, on again in the destructor.
  PhysicsTest() { Log::SetEcho(false); }
  ~PhysicsTest() override { Log::SetEcho(true); }

  static constexpr double kDt = 0.02;
  void Steps(int n = 1) { engine.StepFrames(n, kDt); }

  // A static box whose top face is at y = top.
  GameObject* Ground(float top = 0.0f, const std::string& name = "Ground") {
    GameObject* g = GameObject::Create(name);
    // The box is 1 thick, so its centre lies half a unit below the top: top = 0 gives a span from
    // -1 to 0.
    g->transform().SetPosition(Vec3(0, top - 0.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    return g;
  }
  GameObject* Ball(const Vec3& pos, float radius = 0.5f, float mass = 1.0f, const std::string& name = "Ball") {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(pos);
    b->AddComponent<SphereCollider>()->SetRadius(radius);
    b->AddComponent<Rigidbody>()->SetMass(mass);
    return b;
  }
  GameObject* Box(const Vec3& pos, const Vec3& size, const std::string& name, bool trigger = false) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(pos);
    auto* c = b->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return b;
  }
  // Events of one kind (e.g. "TriggerEnter") in the log.
  static int Count(const std::vector<std::string>& log, const std::string& entry) {
    // Whole lines are compared, so the entry needs both names, as in "Zone.TriggerEnter:Ball"; an
    // event name alone counts 0.
    int n = 0;
    for (auto& l : log)
      if (l == entry) ++n;
    return n;
  }

  // The order of these members matters: the engine takes the clock's address and the world is
  // installed into the engine. Destruction runs in reverse, so the clock outlives the engine.
  ManualClock clock;
  Engine engine{&clock};
  PhysicsWorld& world = PhysicsWorld::Install(engine);
};

}  // namespace engine::test
