/*
 * Runs destroy hooks that make trouble while their object dies: one attaches new things, one
 * destroys the next object in a chain, one creates its own successor without end. The tests
 * destroy an object, run a frame or a reset, and then read the World counters, the handles or the
 * log to see that the destroy pass ended. The engine's state is global, so the fixture resets it
 * before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class DestructionTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

class Plain : public Component {};

// Attaches something to its own dying object.
class Attacher : public Component {
public:
    bool addChild = true;
    void OnDestroy() override {
        if (addChild) {
            Object::Create("late child", transform()).AddComponent<Plain>();
        } else {
            object().AddComponent<Plain>();
        }
    }
};

// Destroys the next link of a chain when it goes.
class Link : public Component {
public:
    Object next;
    void OnDestroy() override {
        if (next) Object::Destroy(next);
    }
};

// Every destroy makes a fresh object that does the same: a true cycle.
class Phoenix : public Component {
public:
    void OnDestroy() override {
        auto again = Object::Create("phoenix");
        again.AddComponent<Phoenix>();
        Object::Destroy(again);
    }
};

TEST_F(DestructionTest, WhatDestroyHooksAttachDiesWithTheObject) {
    struct Case {
        const char* name;
        bool addChild;
        bool byReset;
    };
    const Case cases[] = {
        {"child, destroyed", true, false},
        {"component, destroyed", false, false},
        {"child, reset", true, true},
        {"component, reset", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Object::Create("root");
        // Both the child and the root get the hook, so it runs at two depths of the dying tree.
        // The flag is set before anything dies because OnDestroy reads it.
        Object::Create("child", root.transform()).AddComponent<Attacher>()->addChild = c.addChild;
        root.AddComponent<Attacher>()->addChild = c.addChild;
        if (c.byReset) {
            Engine::Reset();
        } else {
            Object::Destroy(root);
            Engine::Frame();
        }
        EXPECT_EQ(World::ObjectCount(), 0u);
        EXPECT_EQ(World::ComponentCount(), 0u);
        Engine::Reset();
    }
}

TEST_F(DestructionTest, LongDestroyChainEndsInOneFrame) {
    std::vector<Object> chain;
    for (int i = 0; i < 300; ++i) chain.push_back(Object::Create("link " + std::to_string(i)));
    // The loop stops at link 298, which points to link 299. The last link keeps an empty next, and
    // that ends the chain.
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i].AddComponent<Link>()->next = chain[i + 1];
    chain.back().AddComponent<Link>();
    Engine::Frame();
    Object::Destroy(chain.front());
    // Link 0 is the only one destroyed directly. The other 299 are queued one by one from inside
    // hooks, all within this frame.
    Engine::Frame();
    // None is left to update as a destroyed object in the next frame.
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(DestructionTest, EndlessDestroyCycleIsLoggedAndTheFrameEnds) {
    LogCapture log;
    auto first = Object::Create("phoenix");
    first.AddComponent<Phoenix>();
    Object::Destroy(first);
    Engine::Frame();
    EXPECT_TRUE(log.ContainsPart("keep destroying"));
    EXPECT_FALSE(first.IsAlive());
}

}  // namespace
