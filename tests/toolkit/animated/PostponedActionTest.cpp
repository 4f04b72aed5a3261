/*
 * Checks that PostponedAction raises its response about one second after InvokeAction, and that
 * overlapping waits run independently, with ResetActionDelay cancelling the latest.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "toolkit/animated/PostponedAction.h"

using engine::Engine;

namespace {

TEST(PostponedActionTest, RaisesAfterItsDelayAndResetStopsOnlyTheLastWait) {
    Engine::Reset();
    auto action = engine::Object::Create("Action").AddComponent<toolkit::PostponedAction>();
    int raised = 0;
    action->_actionResponse.AddListener([&raised] { ++raised; });

    action->InvokeAction();
    Engine::RunSeconds(0.95f);
    EXPECT_EQ(raised, 0);
    Engine::RunSeconds(0.1f);
    EXPECT_EQ(raised, 1);

    action->InvokeAction();
    Engine::RunSeconds(0.3f);
    action->InvokeAction();
    action->ResetActionDelay();
    // The first wait is now 0.3 + 0.75 = 1.05 s old and has raised; the second was cancelled at
    // 0.3 s.
    Engine::RunSeconds(0.75f);
    EXPECT_EQ(raised, 2) << "the first of the two still raises after its delay";
    Engine::RunSeconds(2);
    EXPECT_EQ(raised, 2) << "the one that was reset never does";
    Engine::Reset();
}

}  // namespace
