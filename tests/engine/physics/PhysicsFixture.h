/*
 * Shared base for the physics tests: it builds small scenes, advances them by fixed steps and
 * records the contact events they cause. Box attaches a ContactLog to what it creates, Step lets
 * the engine call that log's handlers, and Log hands back the lines for comparison. The engine is
 * reset before and after a test.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

// Writes every contact event it receives as "<event> <other name>" ("-" for a gone object).
class ContactLog : public Component, public ContactListener {
public:
    std::vector<std::string> events;
    // Stays are counted, not written to events, so the expected lists do not depend on how long an
    // overlap lasts.
    int stays = 0;
    std::vector<Collision> hits;

    void OnTriggerEnter(const Contact& c) override { events.push_back("enter " + Name(c)); }
    void OnTriggerStay(const Contact&) override { ++stays; }
    void OnTriggerExit(const Contact& c) override { events.push_back("exit " + Name(c)); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + Name(c));
        hits.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("leave " + Name(c)); }

private:
    // The other object can already be gone by the time an exit is delivered, so its handle is
    // tested before its name is read.
    static std::string Name(const Contact& c) { return c.otherObject ? c.OtherName() : "-"; }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // One frame of exactly one fixed step.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) Engine::Frame(0.02f);
    }

    // An object with a box collider, a body when given, and a contact log.
    static Object Box(const std::string& name, Vector2 at, Vector2 size, std::optional<BodyType> body,
                      bool trigger = false) {
        Object o = Object::Create(name);
        o.transform().SetPosition(at);
        if (body) o.AddComponent<Body>()->SetType(*body);
        auto box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        o.AddComponent<ContactLog>();
        return o;
    }

    // Returns the live list by reference, so a test can clear it between phases. The object must
    // carry a ContactLog.
    static std::vector<std::string>& Log(Object o) { return o.GetComponent<ContactLog>()->events; }
    static std::vector<std::string> Names(std::span<const Ref<Collider>> colliders) {
        std::vector<std::string> out;
        for (auto& c : colliders) out.push_back(c ? c->object().Name() : "-");
        return out;
    }
};

}  // namespace physics_test
