/*
 * Checks how events treat handlers that throw and handlers whose owning component has been
 * destroyed. Handlers are added with an optional owner pointer, and Invoke runs them in the order
 * they were added. The last test raises the event from inside a scene load, to show that a
 * throwing handler cannot cut short the rest of the frame. The fixture resets the engine around a
 * test because objects, scenes and the load event are global.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class EventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

struct IListener {
    virtual ~IListener() = default;
};
// Subscribes itself, as services do, and never unsubscribes.
class Subscriber : public Component, public IListener {
public:
    // Static, so the count can still be read after one of the subscribers is destroyed.
    static inline int calls = 0;
    void Listen(Event<int>& event) {
        event.Add([this](int v) { seen += v, ++calls; }, this);
    }
    void ListenAsInterface(Event<int>& event) {
        // With two base classes the IListener part lies at another address than the Component
        // part. The event therefore gets an owner pointer that differs from the component's own,
        // yet must still tell that the component is gone.
        const IListener* self = this;
        event.Add([this](int v) { seen += v, ++calls; }, self);
    }
    int seen = 0;
};

TEST_F(EventHandlerTest, HandlerThatThrowsIsLoggedAndTheNextRuns) {
    struct Case {
        const char* name;
        void (*raise)();
        const char* logged;
    };
    const Case cases[] = {
        {"std exception", [] { throw std::runtime_error("handler broke"); }, "handler broke"},
        {"anything else", [] { throw 7; }, "unknown failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Event<> event;
        std::vector<int> ran;
        event.Add([&] { ran.push_back(1); });
        event.Add([&c] { c.raise(); });
        event.Add([&] { ran.push_back(3); });
        EXPECT_NO_THROW(event.Invoke());
        EXPECT_EQ(ran, (std::vector<int>{1, 3}));
        EXPECT_TRUE(log.ContainsPart(c.logged));
        EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    }
}

TEST_F(EventHandlerTest, HandlersOfGoneComponentsAreSkippedAndDropped) {
    for (bool asInterface : {false, true}) {
        SCOPED_TRACE(asInterface ? "owner given as an interface" : "owner given as the component");
        Subscriber::calls = 0;
        Event<int> event;
        int plain = 0;
        int key = 0;
        event.Add([&](int v) { plain += v; }, &key);  // an owner key the engine cannot check
        auto gone = Object::Create("gone").AddComponent<Subscriber>();
        auto stays = Object::Create("stays").AddComponent<Subscriber>();
        asInterface ? gone->ListenAsInterface(event) : gone->Listen(event);
        asInterface ? stays->ListenAsInterface(event) : stays->Listen(event);
        event.Invoke(1);
        EXPECT_EQ(Subscriber::calls, 2);

        Object::Destroy(gone->object());
        World::FlushDestroys();
        event.Invoke(10);
        // The first Invoke made two calls and this one adds one, from the component that stays: 2
        // + 1 = 3. It has seen 1 + 10 = 11, as has the plain handler, whose unknown owner must not
        // count as dead.
        EXPECT_EQ(Subscriber::calls, 3);
        EXPECT_EQ(stays->seen, 11);
        EXPECT_EQ(plain, 11);
        // Three handlers were added. The dead one is removed from the list, not just passed over.
        EXPECT_EQ(event.Count(), 2u);
        Engine::Reset();
    }
}

TEST_F(EventHandlerTest, ThrowingSceneLoadedHandlerLeavesTheFrameWhole) {
    SceneManager::SetPopulator([](const std::string&) { return Object::Create("root").IsAlive(); },
                               [](const std::string& name) { return name == "One"; });
    LogCapture log;
    int later = 0;
    SceneManager::SceneLoaded().Add([](Scene, LoadMode) { throw std::runtime_error("loaded handler broke"); });
    SceneManager::SceneLoaded().Add([&](Scene, LoadMode) { ++later; });
    auto load = SceneManager::LoadSceneAsync("One");
    auto doomed = Object::Create("doomed");
    // Kept across loads, so the scene load does not take it. Its death below can then come only
    // from the queued Destroy, which shows that the frame got past the throwing handler.
    doomed.KeepAcrossLoads();
    Object::Destroy(doomed);

    EXPECT_NO_THROW(Engine::Frame());
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(doomed.IsAlive());  // the frame's destroys still ran
    EXPECT_TRUE(log.ContainsPart("loaded handler broke"));
}

}  // namespace
