/*
 * Checks the order in which a game event calls its listeners and how registration follows a
 * listener's enabled state. The helper builds listeners that append their names to a shared list,
 * so the order of calls can be compared directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "toolkit/events/GameEvent.h"
#include "toolkit/events/GameEventListener.h"

using namespace toolkit;

namespace {

struct Listeners {
    std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>();
    std::vector<std::string> calls;

    engine::Ref<GameEventListener> Add(const std::string& name) {
        auto holder = engine::Object::Create(name);
        // The holder stays inactive until the event and the response are set, because enabling is
        // what registers the listener, and it needs its event by then.
        holder.SetActive(false);
        auto listener = holder.AddComponent<GameEventListener>();
        listener->SetEvent(event);
        // The callback keeps the address of this struct, so the struct must not move or die before
        // the last Invoke.
        listener->Response().AddListener([this, name] { calls.push_back(name); });
        holder.SetActive(true);
        return listener;
    }
};

TEST(GameEventTest, LastRegisteredFirstAndASelfDisablingListenerDisturbsNobody) {
    engine::Harness h;
    Listeners l;
    auto l1 = l.Add("L1");
    l.Add("L2");
    auto l3 = l.Add("L3");
    l.event->AddListener(l1);  // already registered: still called once
    // Added after the recording response, so L3 logs its name and then leaves the event in the
    // middle of Invoke; L2 and L1 must still get their turn.
    l3->Response().AddListener([l3] { l3->SetEnabled(false); });

    l.event->Invoke();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"L3", "L2", "L1"}));

    l.calls.clear();
    l.event->Invoke();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"L2", "L1"}));
}

TEST(GameEventTest, AListenerIsRegisteredExactlyWhileEnabled) {
    engine::Harness h;
    Listeners l;
    auto l1 = l.Add("L1");
    EXPECT_EQ(l.event->Listeners().size(), 1u);
    l1->object().SetActive(false);
    EXPECT_TRUE(l.event->Listeners().empty());
    l1->object().SetActive(true);
    engine::Object::Destroy(l1->object());
    h.Step();
    l.event->Invoke();
    EXPECT_TRUE(l.calls.empty());
    EXPECT_TRUE(l.event->Listeners().empty());
}

}  // namespace
