/*
 * Checks how a singleton component is found, created on demand, kept across scenes and retired.
 * Scope counts its lifecycle hooks in static counters, which outlive scenes and instances, so the
 * fixture zeroes them for each test. The tests load small JSON scenes through the harness, ask for
 * the instance, and step where a start or a destruction has to take effect before it is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "engine/scene/Reflection.h"
#include "toolkit/singleton/BehaviourSingleton.h"

namespace singletontest {

class Scope : public toolkit::BehaviourSingleton<Scope> {
    ENGINE_REFLECT(Scope);

public:
    static inline int awakened = 0;
    static inline int started = 0;
    static inline int destroyed = 0;

protected:
    void OnAwakened() override { ++awakened; }
    void OnStarted() override { ++started; }
    void OnDestroyed() override { ++destroyed; }
};

// Asks for the instance while its own scene is still being created.
class EarlyAsker : public engine::Component {
    ENGINE_REFLECT(EarlyAsker);

public:
    void OnCreate() override { Scope::Instance(); }
};

// Has neither ENGINE_REFLECT nor ENGINE_REGISTER, so it shows that access on demand works for a
// type no scene text could name.
class Unregistered : public toolkit::BehaviourSingleton<Unregistered> {};

ENGINE_REGISTER(Scope, "Test.Toolkit.Scope") {}
ENGINE_REGISTER(EarlyAsker, "Test.Toolkit.EarlyAsker") {}

}  // namespace singletontest

namespace {

using singletontest::Scope;

const char* kEmpty = R"({"objects": [{"name": "Floor"}]})";
const char* kWithScope = R"({"objects": [{"name": "Placed", "components": [{"type": "Test.Toolkit.Scope"}]}]})";
// The order of the objects matters: the asker comes first, so its OnCreate requests the singleton
// before the placed Scope has been created.
const char* kAskerFirst = R"({"objects": [
    {"name": "Asker", "components": [{"type": "Test.Toolkit.EarlyAsker"}]},
    {"name": "Placed", "components": [{"type": "Test.Toolkit.Scope"}]}]})";

class BehaviourSingletonTest : public ::testing::Test {
protected:
    // Runs after the harness member is built, so the counts start at zero once the engine is up.
    BehaviourSingletonTest() { Scope::awakened = Scope::started = Scope::destroyed = 0; }
    engine::Harness h;
};

TEST_F(BehaviourSingletonTest, FirstAccessCreatesTheNamedKeptInstance) {
    ASSERT_TRUE(h.LoadSceneFromString(kEmpty, "First"));
    auto scope = Scope::Instance();
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope->object().Name(), "__Scope (Singleton)");
    EXPECT_EQ(Scope::Instance(), scope);
    EXPECT_TRUE(Scope::IsAwakened());
    h.Step();
    EXPECT_TRUE(Scope::IsStarted());

    // A later scene's own instance loses its component; its object stays.
    ASSERT_TRUE(h.LoadSceneFromString(kWithScope, "Second"));
    // Gives the second scene's Scope a chance to wake and start; both counts staying at 1 shows
    // that the duplicate ran neither hook.
    h.Step();
    EXPECT_TRUE(scope);
    EXPECT_EQ(Scope::Instance(), scope);
    auto placed = h.Find("Placed");
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed.GetComponent<Scope>());
    EXPECT_EQ(Scope::awakened, 1);
    EXPECT_EQ(Scope::started, 1);

    EXPECT_EQ(singletontest::Unregistered::Instance()->object().Name(), "__Unregistered (Singleton)");
}

TEST_F(BehaviourSingletonTest, AnInstanceFoundBeforeItsCreationIsNotKept) {
    ASSERT_TRUE(h.LoadSceneFromString(kAskerFirst, "Asking"));
    auto scope = Scope::Instance();
    ASSERT_TRUE(scope);
    // The early request must settle on the scene's own object and not add a second one, hence the
    // placed name and the single awakening.
    EXPECT_EQ(scope->object().Name(), "Placed");
    EXPECT_FALSE(scope->object().IsKept());
    EXPECT_EQ(Scope::awakened, 1);
}

TEST_F(BehaviourSingletonTest, NothingIsFoundOrCreatedAfterTheKeptInstanceWent) {
    ASSERT_TRUE(h.LoadSceneFromString(kWithScope, "Placing"));
    auto scope = Scope::Instance();
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->object().IsKept());
    engine::Object::Destroy(scope->object());
    h.Step();
    EXPECT_TRUE(Scope::IsDestroyed());
    EXPECT_EQ(Scope::destroyed, 1);

    // The retirement outlasts a scene change: the request yields an empty reference, and no object
    // with the generated name appears.
    ASSERT_TRUE(h.LoadSceneFromString(kEmpty, "Later"));
    EXPECT_FALSE(Scope::Instance());
    EXPECT_FALSE(h.Find("__Scope (Singleton)"));
}

}  // namespace
