/*
 * Instantiates one template whose Everything component has calls wired to two child probes, then
 * invokes the events and checks what reached the probes and the log. Ids in the template JSON tie
 * each call to its target.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "tests/engine/scene/TestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

class WiredEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Fail is wired first on purpose, so everything after it shows that the event carries on.
        // Ids 3 and 5 are the probes on Light and Bell; id 2 is the Light object itself, which is
        // why SetActive can target it.
        Templates::Add("Panel", R"({"root": {"name": "Panel", "components": [{"type": "Test.Everything", "fields": {
            "_onHit": [{"target": 3, "method": "Fail"}, {"target": 3, "method": "SetLabel", "arg": "pressed"},
                       {"target": 2, "method": "SetActive", "arg": false}, {"target": 5, "method": "Hit"}],
            "_onCount": [{"target": 3, "method": "SetValue"}, {"target": 5, "method": "SetValue", "arg": 1}]}}],
            "children": [{"name": "Light", "id": 2, "components": [{"type": "Test.Probe", "id": 3}]},
                         {"name": "Bell", "id": 4, "components": [{"type": "Test.Probe", "id": 5}]}]}})");
        panel = Templates::Instantiate("Panel");
        ASSERT_TRUE(panel);
        event = panel.GetComponent<Everything>();
        light = panel.transform().Find("Light").object().GetComponent<Probe>();
        bell = panel.transform().Find("Bell").object().GetComponent<Probe>();
    }
    void TearDown() override { Engine::Reset(); }

    Object panel;
    Ref<Everything> event;
    Ref<Probe> light, bell;
};

TEST_F(WiredEventTest, CallsRunInOrderAndAFailureStaysInItsCall) {
    int listened = 0;
    event->_onHit.AddListener([&] { ++listened; });
    LogCapture log;
    event->_onHit.Invoke();
    EXPECT_TRUE(log.ContainsPart("Test.Probe.Fail: probe failed"));
    EXPECT_EQ(light->label, "pressed");
    EXPECT_FALSE(light->object().ActiveSelf());
    EXPECT_EQ(bell->hits, 1);
    EXPECT_EQ(listened, 1);
}

TEST_F(WiredEventTest, EventArgumentsReachCallsWithoutAnAuthoredOne) {
    int heard = 0;
    event->_onCount.AddListener([&](int n) { heard = n; });
    event->_onCount.Invoke(8);
    EXPECT_EQ(light->value, 8);
    // Bell's call has an authored 1, which wins over the invoked 8.
    EXPECT_EQ(bell->value, 1);
    EXPECT_EQ(heard, 8);
}

TEST_F(WiredEventTest, CallOnADestroyedTargetIsSkipped) {
    Object::Destroy(bell->object());
    // Destroy takes effect at the end of a frame, so one must run before the reference turns
    // false.
    Engine::Frame();
    ASSERT_FALSE(bell);
    LogCapture log;
    event->_onHit.Invoke();
    EXPECT_EQ(light->label, "pressed");
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);  // only the authored failure
}

}  // namespace
