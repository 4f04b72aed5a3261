/*
 * Runs the engine's start-up hooks, loads a first scene, and checks that the frame's services are
 * registered by then and keep working afterwards. Start does both steps in that order; a probe
 * component in the scene records what it found when it was created. Tests that change the app
 * identity, device facts or preferences do so before Start, since start-up reads them. The
 * remaining tests ask the registered services for their behaviour: pause events, alerts,
 * connection modes and assets.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/DeviceProfile.h"
#include "engine/harness/Harness.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "engine/task/Wait.h"
#include "frame/bootstrap/BootstrapState.h"
#include "frame/bootstrap/GameBootstrapper.h"
#include "frame/services/AlertsService.h"
#include "frame/services/AllServices.h"
#include "frame/services/ConnectionStatusTester.h"
#include "frame/services/IAssetProvider.h"
#include "frame/services/ISaveService.h"
#include "frame/services/IThemeService.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/services/ThematicMode.h"
#include "TestPrefs.h"
#include "toolkit/variables/BoolVariable.h"
#include "toolkit/variables/IntVariable.h"

using namespace frame;

namespace frametest {

// Notes, when the first scene's objects are created, whether the services were there.
class ServiceProbe : public engine::Component {
    ENGINE_REFLECT(ServiceProbe);

public:
    // Static, because the scene loader creates the probe and a test reads the outcome without
    // looking for the object. They keep their values between starts, so they must be cleared
    // before each one that is checked.
    static inline bool created = false;
    static inline bool servicesThere = false;
    void OnCreate() override {
        created = true;
        // Single gives an empty pointer for a service that is not registered, so one missing
        // service makes the whole expression false.
        auto& all = AllServices::Container();
        servicesThere = all.Single<IBehaviourProvider>() && all.Single<ISaveService>() &&
                        all.Single<IThemeService>() && all.Single<IConnectionStatusService>();
    }
};

// The name by which kProbeScene asks for the component.
ENGINE_REGISTER(ServiceProbe, "Test.Frame.ServiceProbe") {}

}  // namespace frametest

namespace {

// Adds one when it first runs and one for each frame after that. It never returns, so it lasts
// until its host stops it, and the counter must stay valid for that long.
engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

const char* kProbeScene = R"({"objects": [{"name": "Probe", "components": [{"type": "Test.Frame.ServiceProbe"}]}]})";
// Has no probe, for loads where only the change of scene matters.
const char* kEmptyScene = R"({"objects": [{"name": "Floor"}]})";

class BootstrapTest : public ::testing::Test {
protected:
    BootstrapTest() {
        frametest::ServiceProbe::created = frametest::ServiceProbe::servicesThere = false;
        // The fixture member is already built here, so this is the identity FrameFixture set; the
        // destructor puts the same one back.
        previousApp_ = engine::AppInfo::Get();
        engine::AppIdentity app = previousApp_;
        // Outside the editor no connection tester object is made. The test that needs one turns
        // the flag on again before Start.
        app.isEditor = false;
        engine::AppInfo::Set(app);
    }
    ~BootstrapTest() override { engine::AppInfo::Set(previousApp_); }

    // The engine's own start: the start-up hooks, then the first scene.
    static void Start(engine::Harness& harness, const char* scene = kProbeScene) {
        engine::Engine::RunStartupHooks();
        // A failed assert leaves only this function, not the test that called it, which then goes
        // on without a scene.
        ASSERT_TRUE(harness.LoadSceneFromString(scene, "First"));
    }
    void Start() { Start(h); }
    // Gives an empty object when there is no bootstrapper, so callers can test the result
    // directly.
    static engine::Object Bootstrapper() {
        auto b = engine::Object::FindFirst<GameBootstrapper>();
        return b ? b->object() : engine::Object();
    }

    // Declared before the harness, so the harness is destroyed first, while the preferences folder
    // still exists.
    FrameFixture fixture;
    engine::Harness h;

private:
    engine::AppIdentity previousApp_;
};

TEST_F(BootstrapTest, StartUpHookRegistersEveryServiceInOrderBeforeTheFirstScene) {
    auto& all = AllServices::Container();
    // Building the fixture registers nothing; the services come from the hooks that Start runs.
    EXPECT_FALSE(all.Single<ISaveService>());
    Start();
    EXPECT_TRUE(frametest::ServiceProbe::created);
    EXPECT_TRUE(frametest::ServiceProbe::servicesThere);
    const std::vector<std::type_index> order{
        typeid(IBehaviourProvider), typeid(IAlertsService),           typeid(IAssetProvider),
        typeid(ISaveService),       typeid(IThemeService),            typeid(IConnectionStatusService),
        typeid(ISceneLifeTimeController), typeid(IScenesManager)};
    // Comparing whole lists catches a missing, an extra and a swapped service alike.
    EXPECT_EQ(all.RegistrationOrder(), order);

    auto bootstrap = Bootstrapper();
    ASSERT_TRUE(bootstrap);
    EXPECT_EQ(bootstrap.Name(), "GameBootstrapper(Clone)");
    EXPECT_TRUE(bootstrap.IsKept());
    auto saves = all.Single<ISaveService>();
    // Asking again must give the same instance, not a new one.
    EXPECT_EQ(all.Single<ISaveService>(), saves);

    // The bootstrap object and its routines outlive scene loads.
    int steps = 0;
    all.Single<IBehaviourProvider>()->StartRoutine(CountFrames(&steps));
    ASSERT_TRUE(h.LoadSceneFromString(kEmptyScene, "Second"));
    h.Step(3);
    EXPECT_EQ(Bootstrapper(), bootstrap);
    // One count from the routine's first run and three from the stepped frames make 4. The check
    // is a minimum, so further frames do no harm.
    EXPECT_GE(steps, 4);
    // The constructor turned the editor flag off, so the tester object must be absent.
    EXPECT_FALSE(h.Find("[ConnectionStatusTESTER]"));
    // An unchanged size shows that the second scene did not register the services again.
    EXPECT_EQ(all.RegistrationOrder().size(), order.size());

    auto* state = bootstrap.GetComponent<GameBootstrapper>()->GetGame();
    ASSERT_TRUE(state);
    EXPECT_NE(state->stateMachine.GetState<BootstrapState>(), nullptr);
    EXPECT_EQ(state->stateMachine.ActiveState(), state->stateMachine.GetState<BootstrapState>());
    // The interface itself was never added as a state, so asking for it throws instead of
    // returning null.
    EXPECT_THROW(state->stateMachine.GetState<frame::IState>(), StateNotFoundError);
}

// The services live to the end of the process: leaving it after start-up must not tear them
// down after the statics they are subscribed to.
TEST_F(BootstrapTest, TheProcessEndsCleanlyAfterStartUp) {
    // In this style the child process runs the test binary anew up to the death test, instead of
    // going on from a fork in the middle of the parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Start runs inside the statement, so the services exist only in the child. std::exit runs the
    // destructors of statics, and a crash among them would change the exit code from 0.
    EXPECT_EXIT(
        {
            Start();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(BootstrapTest, PauseAndResumeAreRaisedOnceEach) {
    Start();
    h.Step();
    auto provider = AllServices::Container().Single<IBehaviourProvider>();
    int pauses = 0, resumes = 0;
    provider->onApplicationPause().Add([&] { ++pauses; });
    provider->onApplicationResume().Add([&] { ++resumes; });
    engine::Engine::Pause(true);
    // Checked without stepping a frame: the event is raised inside the call to Pause.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    engine::Engine::Pause(false);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(BootstrapTest, TheStoredThemedChoiceSelectsTheSaveSetFromTheStart) {
    for (int stored : {-1, 0, 1}) {
        engine::Harness fresh;
        // A file for each value, so a choice stored in one pass is not read in the next. For -1
        // nothing is written, which stands for no choice made.
        engine::Preferences::SetFilePath(fixture.Dir() / ("prefs" + std::to_string(stored) + ".json"));
        // Stored before Start, because the save set is picked while the services are being
        // created.
        if (stored == 1) ThematicMode::EnableThematicMode();
        if (stored == 0) ThematicMode::DisableThematicMode();
        Start(fresh);
        // Only a stored 1 selects the other set; both 0 and no choice keep the default one.
        EXPECT_EQ(AllServices::Container().Single<ISaveService>()->IsDefaultSaveActive(), stored != 1) << stored;
    }
}

// A preferences path that is no readable file (a folder, a pipe no one writes to) is logged and
// the start goes on with every service registered.
TEST_F(BootstrapTest, PreferencesThatAreNoFileDoNotStopTheStart) {
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        engine::Harness fresh;
        // Cleared again for each pass, or the second could succeed on what the first one recorded.
        frametest::ServiceProbe::created = frametest::ServiceProbe::servicesThere = false;
        auto path = fixture.Dir() / (std::string(kind) + "-prefs.json");
        // The folder is given a child so that it is not empty. The pipe has no writer, so opening
        // it for an ordinary blocking read would hang the start rather than fail.
        if (std::string(kind) == "folder") std::filesystem::create_directories(path / "inside");
        else ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // Capturing begins before the path is set, so the message is caught whether it is logged
        // there or during the start.
        engine::LogCapture log;
        engine::Preferences::SetFilePath(path);
        Start(fresh);
        EXPECT_TRUE(frametest::ServiceProbe::servicesThere);
        EXPECT_TRUE(log.ContainsPart("'" + path.string() + "' is not a file"));
    }
}

TEST_F(BootstrapTest, InTheEditorTheConnectionTesterAnswersByItsMode) {
    engine::AppIdentity app = engine::AppInfo::Get();
    // Overrides the constructor's setting, and has to come before Start, which creates the tester
    // object.
    app.isEditor = true;
    engine::AppInfo::Set(app);
    engine::DeviceFacts facts;
    // With the device online, Default follows it and answers true, while NoInternet must answer
    // false against the device's own report.
    facts.reachability = engine::Reachability::Online;
    engine::DeviceProfile::Set(facts);
    Start();
    auto holder = h.Find("[ConnectionStatusTESTER]");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder.IsKept());
    auto tester = holder.GetComponent<ConnectionStatusTester>();
    auto connection = AllServices::Container().Single<IConnectionStatusService>();
    using Mode = ConnectionStatusTester::ConnectionCheckMode;
    struct Case { Mode mode; bool online; };
    for (Case c : {Case{Mode::Default, true}, Case{Mode::NoInternet, false}, Case{Mode::HasInternet, true}}) {
        tester->SetMode(c.mode);
        EXPECT_EQ(connection->IsInternetAvailable(), c.online) << static_cast<int>(c.mode);
    }
    // A number outside the three modes used above. The service must throw rather than pick an
    // answer, and its message must name the 3.
    tester->SetMode(static_cast<Mode>(3));
    try {
        connection->IsInternetAvailable();
        ADD_FAILURE() << "an unknown mode answered";
    } catch (const NotImplementedError& e) {
        EXPECT_NE(std::string(e.what()).find('3'), std::string::npos) << e.what();
    }
}

TEST_F(BootstrapTest, NoInternetAlertShowsTheTranslatedTermsWithOneOkButton) {
    Start();
    auto alerts = AllServices::Container().Single<IAlertsService>();
    for (const char* language : {"English", "Russian"}) {
        // Clears the previous language's dialog, so one shown dialog means one from this pass.
        engine::AlertDialog::Reset();
        ASSERT_TRUE(engine::Localization::SetCurrent(language));
        alerts->ShowNoInternetAlert();
        auto shown = engine::AlertDialog::Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, engine::Localization::Get("alert-no-internet-title")) << language;
        EXPECT_EQ(shown[0].message, engine::Localization::Get("alert-no-internet-message")) << language;
        EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    }
    // The loop compares with the same lookup the service may use, so a fixed text is needed to
    // prove the language changed. Russian came last, so its dialog is the one still shown.
    EXPECT_EQ(engine::AlertDialog::Shown()[0].title, "Нет подключения к интернету");
    AlertsService::ShowOkAlert("T", "M");
    // The alert above is still in the list, so the new one is read from the back.
    EXPECT_EQ(engine::AlertDialog::Shown().back().message, "M");
}

TEST_F(BootstrapTest, GameRunnerCreatesTheBootstrapOnlyWhenNoneExists) {
    const char* runnerScene = R"({"objects": [{"name": "Runner", "components": [
        {"type": "WendaKolp.Structure.GameRunner", "fields": {"_bootstrapper": "GameBootstrapper"}}]}]})";
    // Started from a scene of its own, before any start-up hook ran.
    ASSERT_TRUE(h.LoadSceneFromString(runnerScene, "Fallback"));
    EXPECT_EQ(engine::Object::FindAll<GameBootstrapper>().size(), 1u);
    EXPECT_TRUE(AllServices::Container().Single<ISaveService>());

    // Now the usual order: the hooks have made a bootstrapper before the runner's scene loads, so
    // the runner must not add a second.
    engine::Harness fresh;
    Start(fresh, kEmptyScene);
    ASSERT_TRUE(fresh.LoadSceneFromString(runnerScene, "Runner"));
    fresh.Step();
    EXPECT_EQ(engine::Object::FindAll<GameBootstrapper>().size(), 1u);
}

TEST_F(BootstrapTest, AssetProviderCopiesTemplatesAndLoadsTypedDataAssets) {
    Start();
    auto assets = AllServices::Container().Single<IAssetProvider>();
    auto placed = assets->Instantiate("Sample/Dot", {3, 4, 0});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed.transform().Position(), (engine::Vector3{3, 4, 0}));
    // No position or scale is passed here, so the 0.5 comes from the template.
    EXPECT_EQ(assets->Instantiate("Sample/Dot").transform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 1}));

    auto score = std::make_shared<toolkit::IntVariable>();
    engine::Assets::Add("Test/Score", score);
    EXPECT_EQ(assets->LoadScriptableObject<toolkit::IntVariable>("Test/Score"), score);
    // The asset exists but has another type, so the result is empty, just as for a name that is
    // absent.
    EXPECT_FALSE(assets->LoadScriptableObject<toolkit::BoolVariable>("Test/Score"));
    EXPECT_FALSE(assets->LoadScriptableObject<toolkit::IntVariable>("Test/Absent"));
}

}  // namespace
