/*
 * Drives a lifetime controller directly, without a scenes manager, and checks it through its log
 * lines and the tasks it returns. Initialisations are registered by name and hold back the
 * readiness of a scene, while disposables are registered as components and run by a dispose pass.
 * The tests step frames by hand until a task is done, ten at the most, so a stuck task fails the
 * test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Time.h"
#include "engine/task/Wait.h"
#include "frame/scenes/SceneLifeTimeController.h"

using namespace engine;
using namespace frame;

namespace {

// A disposable that takes a few frames and counts its disposals.
class SlowDisposable : public Component, public IDisposableObjectOnScene {
public:
    // Counts before the first wait, so a disposal shows as soon as it begins. The three frames
    // keep the pass open long enough for the test to call the controller in the middle of it.
    Task<> DisposeAsync() override {
        ++disposals;
        co_await DelayFrames(3);
    }
    int disposals = 0;
};

class SceneLifeTimeControllerTest : public SceneTest {
protected:
    // The lines from the first that starts with one of the controller's words.
    std::vector<std::string> ControllerLines() const {
        // The break keeps a line from being taken twice: "Disposable already registered!" starts
        // with "Disposable" and also with "Dispos". The shorter word is there for "Disposing" and
        // "Dispose".
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            for (const char* part : {"register", "unregister", "Initializable", "Disposable", "Cannot", "Dispos"})
                if (line.text.starts_with(part)) {
                    out.push_back(line.text);
                    break;
                }
        return out;
    }
    void SetUp() override {
        SceneTest::SetUp();
        controller = std::make_unique<SceneLifeTimeController>();  // after the engine reset
    }
    // Destroyed with the fixture, which is after TearDown has reset the engine.
    std::unique_ptr<SceneLifeTimeController> controller;
};

TEST_F(SceneLifeTimeControllerTest, InitialisationsAreASetOfNames) {
    log.Clear();
    controller->RegisterInitializable("Cell.SetStartingCharacter-/Room/Cell");
    controller->RegisterInitializable("Cell.SetStartingCharacter-/Room/Cell");
    controller->UnRegisterInitializable("ThemedItem-/Room/Never");
    controller->UnRegisterInitializable("Cell.SetStartingCharacter-/Room/Cell");
    controller->UnRegisterInitializable("Cell.SetStartingCharacter-/Room/Cell");
    // Five calls give four lines. The repeated registration logs its notice and then the ordinary
    // line as well, while unregistering a name that is not there, be it unknown or already
    // removed, logs nothing.
    const std::vector<std::string> expected{
        "register initializable Cell.SetStartingCharacter-/Room/Cell",
        "Initializable already registered! 'Cell.SetStartingCharacter-/Room/Cell'",
        "register initializable Cell.SetStartingCharacter-/Room/Cell",
        "unregister initializable Cell.SetStartingCharacter-/Room/Cell",
    };
    EXPECT_EQ(ControllerLines(), expected);

    // One unregistration was enough: the scene is ready two frames after it loaded.
    Engine::Frame();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Target"));
    int64_t loaded = Time::FrameCount();
    Task<> ready = controller->InitializeActiveScene();
    int frames = 0;
    for (; frames < 10 && !ready.IsDone(); ++frames) Engine::Frame();
    EXPECT_TRUE(ready.IsSucceeded());
    // The count moves on at the end of a frame, so one less is the frame that just ran. With the
    // load at count 5, readiness comes in frame 7; the count then reads 8, and 8 - 1 equals 5 + 2.
    EXPECT_EQ(Time::FrameCount() - 1, loaded + SceneLifeTimeController::s_framesToSkipBeforeInitialization);
}

TEST_F(SceneLifeTimeControllerTest, DisposePassRunsOnceOverTheListAndRefusesChangesMeanwhile) {
    auto first = Object::Create("First").AddComponent<SlowDisposable>();
    auto second = Object::Create("Second").AddComponent<SlowDisposable>();
    auto dropped = Object::Create("Dropped").AddComponent<SlowDisposable>();
    log.Clear();
    controller->RegisterDisposable(first);
    controller->RegisterDisposable(first);
    controller->RegisterDisposable(second);
    controller->RegisterDisposable(dropped);
    controller->UnRegisterDisposable(dropped);

    // The pass begins at once and then waits for its disposables, so the calls below fall inside
    // it. The second request gets a task that is already done, not the running one, so its
    // completion says nothing about the disposals.
    Task<> pass = controller->DisposeActiveScene();
    EXPECT_FALSE(pass.IsDone());
    Task<> again = controller->DisposeActiveScene();
    EXPECT_TRUE(again.IsDone());
    controller->RegisterDisposable(dropped);
    controller->UnRegisterDisposable(first);
    for (int i = 0; i < 10 && !pass.IsDone(); ++i) Engine::Frame();
    EXPECT_TRUE(pass.IsSucceeded());

    // The type part is asked of the component, so the expected text follows whatever TypeName
    // returns.
    const std::string tFirst = "First (" + std::string(first->TypeName()) + ")";
    const std::string tSecond = "Second (" + std::string(second->TypeName()) + ")";
    const std::string tDropped = "Dropped (" + std::string(dropped->TypeName()) + ")";
    const std::vector<std::string> expected{
        "register disposable " + tFirst,
        "Disposable already registered! '" + tFirst + "'",
        "register disposable " + tFirst,
        "register disposable " + tSecond,
        "register disposable " + tDropped,
        "unregister disposable " + tDropped,
        "Disposing active scene",
        "Dispose already in progress",
        "Cannot register - dispose process already in progress!",
        "Cannot unregister - dispose process already in progress!",
    };
    EXPECT_EQ(ControllerLines(), expected);
    // First ran once although it was registered twice. Dropped did not run: it was taken off
    // before the pass, and its registration during the pass was refused.
    EXPECT_EQ(first->disposals, 1);
    EXPECT_EQ(second->disposals, 1);
    EXPECT_EQ(dropped->disposals, 0);

    // The list was emptied: a pass of nothing completes at once.
    log.Clear();
    Task<> empty = controller->DisposeActiveScene();
    EXPECT_TRUE(empty.IsSucceeded());
    EXPECT_EQ(ControllerLines(), std::vector<std::string>{"Disposing active scene"});
    EXPECT_EQ(first->disposals, 1);
}

}  // namespace
