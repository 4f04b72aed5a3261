/*
 * Checks that a component on one object can tell a listener on another when its own object is
 * destroyed. Maker subscribes to the action and stores a handle for each one it hears from. One
 * test destroys the watched object while the maker lives; the other has no listener, or a listener
 * that goes first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "world/OnDestroyAction.h"

using namespace engine;

namespace {

struct Maker : Component {
    std::vector<Ref<world::OnDestroyAction>> heard;
    void Track(Ref<world::OnDestroyAction> action) {
        // The handler captures the maker by bare pointer, so it must not run once the maker is
        // gone.
        action->OnDestroyed().Add([this](world::OnDestroyAction& gone) { heard.push_back(RefTo(&gone)); }, this);
    }
};

class OnDestroyActionTest : public ::testing::Test {
protected:
    Harness harness_;
};

TEST_F(OnDestroyActionTest, TheMakerHearsOnceWhenItsObjectIsGone) {
    auto maker = Object::Create("tree").AddComponent<Maker>();
    Object orange = Object::Create("orange");
    auto action = orange.AddComponent<world::OnDestroyAction>();
    maker->Track(action);
    harness_.Step();
    EXPECT_TRUE(maker->heard.empty());

    Object::Destroy(orange);
    harness_.Step(2);
    // Fatal on failure, because heard[0] below would be out of range on an empty list.
    ASSERT_EQ(maker->heard.size(), 1u);
    // Heard while the object was going; afterwards the handle reads as none.
    EXPECT_FALSE(maker->heard[0]);
}

TEST_F(OnDestroyActionTest, NobodyListeningOrTheListenerGoneFirstIsQuiet) {
    Object alone = Object::Create("alone");
    alone.AddComponent<world::OnDestroyAction>();
    Object::Destroy(alone);
    harness_.Step();

    Object treeObject = Object::Create("tree");
    auto maker = treeObject.AddComponent<Maker>();
    Object orange = Object::Create("orange");
    maker->Track(orange.AddComponent<world::OnDestroyAction>());
    Object::Destroy(treeObject);
    harness_.Step();
    Object::Destroy(orange);
    harness_.Step();
    EXPECT_FALSE(orange);
}

}  // namespace
