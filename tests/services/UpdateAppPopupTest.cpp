/*
 * Runs the start-up version check end to end: a loopback server answers the request, the reply is
 * weighed against the build number in the device profile, and the outcome is read from the check
 * task, the popup's view, the opened links and the quit flag. The profile, links, timeout and
 * reply have to be in place before Check, which builds new services over the shared data and
 * starts them. UpdateNowAnswering in turn needs a popup that is already up. Profile, app identity,
 * links and quit request sit behind static calls, so a loop whose passes would disturb each other
 * begins each pass with Fresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/net/Links.h"
#include "engine/net/TestServer.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "services/update/UpdateAppService.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

constexpr const char* kGoogleLink = "https://play.google.com/store/apps/details?id=com.sandboxhouse.play";
constexpr const char* kAmazonLink = "amzn://apps/android?p=com.sandboxhouse.play";

// The update check against a loopback version service that answers minimum 100, latest 130,
// with the popup, the gate and the store links of a real start-up.
class UpdateAppPopupTest : public ServicesTest {
protected:
    // The list of opened links is static, so it is emptied here, or a link from an earlier test
    // would count in this one. The server picks its own address, which is why the app identity is
    // filled in only after the server is known to run.
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Links::ClearOpened();
        LoadScene("Intro");
        gate = engine::Object::Create("ParentalGate").AddComponent<ParentalGateMath>();
        ASSERT_TRUE(server.Running());
        Answer(R"({"minimum_required": {"display": "1.0", "build": "100"}, "latest": {"display": "1.3", "build": "130"}})");
        auto id = engine::AppInfo::Get();
        id.remote.versionServer = server.BaseUrl();
        engine::AppInfo::Set(id);
        data._updateDataLinks = {{StoreType::GooglePlay, kGoogleLink}, {StoreType::Amazon, kAmazonLink}};
    }
    // The start-up object's end: a check still waiting on a forced popup lets go.
    void TearDown() override {
        // Null until the first Check, which is the case when a loop calls Fresh at the top of its
        // first pass.
        if (lifetime) lifetime->Cancel();
        ServicesTest::TearDown();
    }
    // Repeats the fixture's teardown and setup inside one test. The members live on: the server
    // keeps its recorded requests, and data keeps its timeout and template, while the reply, the
    // address and both store links go back to their defaults.
    void Fresh() {
        TearDown();
        SetUp();
    }
    void Answer(const std::string& reply) {
        server.Set("POST", UpdateAppService::kCheckPath, {200, reply, "application/json"});
    }
    // Changes one field of the current profile and writes the whole back, so a store chosen
    // earlier in the test survives.
    static void RunBuild(const std::string& build) {
        auto facts = engine::DeviceProfile::Get();
        facts.buildNumber = build;
        engine::DeviceProfile::Set(facts);
    }
    // Starts the check and runs until it has either ended or its popup is up.
    void Check() {
        // A failed assertion in here leaves only this helper, not the test, so tests that need the
        // popup assert Shown() again themselves.
        auto gateService = std::make_shared<MathParentalGateService>();
        popup = std::make_shared<UpdateAppPopupService>(data, gateService);
        service = std::make_unique<UpdateAppService>(data, popup);
        // An earlier check that still waits is told to let go before its token source is replaced.
        if (lifetime) lifetime->Cancel();
        lifetime = std::make_unique<engine::CancellationTokenSource>();
        check = service->ValidateAppVersionAsync(lifetime->Token());
        // Both ends are needed: without an update, or after a failed request, the task ends and no
        // view appears, while an offered update leaves the task open for as long as the popup
        // waits.
        ASSERT_TRUE(FramesUntil([&] { return check.IsDone() || Shown(); }));
        engine::Engine::RunSeconds(0.5f);
    }
    // Existing is not enough: the canvas must be active and at full alpha, so a popup still fading
    // in or already hidden counts as not shown. The popup service is null before the first Check.
    bool Shown() const {
        auto view = popup ? popup->View() : engine::Ref<UpdateAppPopupView>();
        return view && view->_mainCanvas && view->_mainCanvas->object().ActiveSelf() &&
               view->_mainCanvas->GetAlpha() == 1.0f;
    }
    // Dereferences without a check, so call it only after Shown() has held once. The view outlives
    // its closing, which lets a test look at the inactive canvas afterwards.
    UpdateAppPopupView& View() { return *popup->View().Get(); }
    static bool Visible(const engine::Ref<engine::Button>& button) {
        return button && button->object().ActiveInHierarchy();
    }
    // Presses update now and answers the gate once it takes answers.
    void UpdateNowAnswering(bool right) {
        View()._updateNowButton->Press();
        engine::Engine::RunSeconds(1.0f);
        ASSERT_TRUE(gate->isPopupShown);
        // The gate asks for a sum: with 3 and 4 on show, 7 passes and the wrong answer sent is 8.
        int answer = gate->LeftNumber() + gate->RightNumber();
        gate->Answer(right ? answer : answer + 1);
        // A wrong answer leaves the gate to be closed by hand, so that the next press of update
        // now can bring it up again.
        if (!right) gate->Close();
        engine::Engine::RunSeconds(2.0f);
    }

    // Members go in reverse order of declaration, so the task, its token source and the services
    // are gone before the server stops.
    engine::TestServer server;
    engine::Ref<ParentalGateMath> gate;
    UpdateAppData data;
    std::shared_ptr<UpdateAppPopupService> popup;
    std::unique_ptr<UpdateAppService> service;
    std::unique_ptr<engine::CancellationTokenSource> lifetime;
    engine::Task<> check;
};

TEST_F(UpdateAppPopupTest, SoftUpdateOffersLaterAndGoesOn) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "later");
        // 120 lies between the minimum 100 and the latest 130, so the update is offered but not
        // forced. Later and the back key must both end the check without a quit request, so the
        // passes need no Fresh between them.
        RunBuild("120");
        Check();
        ASSERT_TRUE(Shown());
        EXPECT_FALSE(check.IsDone());
        EXPECT_TRUE(Visible(View()._updateLaterButton));
        EXPECT_FALSE(Visible(View()._closeButton));
        EXPECT_EQ(View()._titleText->Text(), "A new version is ready");
        if (byBackKey) frame::EscapeButtonClickHandler::OnBackButtonClicked().Invoke();
        else View()._updateLaterButton->Press();
        engine::Engine::RunSeconds(0.5f);
        EXPECT_TRUE(check.IsSucceeded());
        EXPECT_FALSE(View()._mainCanvas->object().ActiveSelf());
        EXPECT_FALSE(engine::Engine::QuitRequested());
    }
}

TEST_F(UpdateAppPopupTest, ForcedUpdateNeverGoesOnAndLeavingQuits) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close");
        Fresh();
        // One below the minimum of 100, the highest build that is still forced.
        RunBuild("99");
        Check();
        ASSERT_TRUE(Shown());
        EXPECT_FALSE(Visible(View()._updateLaterButton));
        EXPECT_TRUE(Visible(View()._closeButton));
        EXPECT_EQ(View()._titleText->Text(), "Please update the app");
        if (byBackKey) frame::EscapeButtonClickHandler::OnBackButtonClicked().Invoke();
        else View()._closeButton->Press();
        // The two short waits bracket a delayed quit: not yet requested 0.2 s after the press,
        // requested by 0.4 s.
        engine::Engine::RunSeconds(0.2f);
        EXPECT_FALSE(engine::Engine::QuitRequested());
        engine::Engine::RunSeconds(0.2f);
        EXPECT_TRUE(engine::Engine::QuitRequested());
        engine::Engine::RunSeconds(2.0f);
        // Completion would let the start-up go on with a build that is too old, so the task stays
        // open even after the quit request. The cancel in TearDown is what releases it.
        EXPECT_FALSE(check.IsDone());
    }
}

TEST_F(UpdateAppPopupTest, UpdateNowOpensTheStorePageOnlyPastTheGate) {
    RunBuild("120");
    Check();
    ASSERT_TRUE(Shown());
    // The wrong answer comes first, to show that it opens nothing and leaves the popup usable for
    // the second try.
    UpdateNowAnswering(false);
    EXPECT_TRUE(engine::Links::Opened().empty());
    EXPECT_TRUE(Shown());
    UpdateNowAnswering(true);
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{kGoogleLink});
    EXPECT_TRUE(Shown());  // the popup stays while the player is off to the store
    EXPECT_FALSE(check.IsDone());
}

TEST_F(UpdateAppPopupTest, TheStoreLinkIsTheBuildsStoreAndNeverEmptyOrForeign) {
    // An empty opened list means that the popup came up and the gate was passed, yet no link was
    // followed: a link for another store, an empty one and a file address are all refused.
    struct Case { engine::Store store; std::vector<UpdateDataLink> links; std::vector<std::string> opened; };
    const Case cases[] = {
        {engine::Store::Amazon, {{StoreType::GooglePlay, kGoogleLink}, {StoreType::Amazon, kAmazonLink}}, {kAmazonLink}},
        {engine::Store::Google, {{StoreType::Amazon, kAmazonLink}}, {}},
        {engine::Store::Google, {{StoreType::GooglePlay, ""}}, {}},
        {engine::Store::Google, {{StoreType::GooglePlay, "file:///etc/passwd"}}, {}},
    };
    for (const Case& c : cases) {
        Fresh();
        auto facts = engine::DeviceProfile::Get();
        facts.store = c.store;
        engine::DeviceProfile::Set(facts);
        // Has to follow Fresh, because SetUp writes both default links back.
        data._updateDataLinks = c.links;
        RunBuild("120");
        Check();
        ASSERT_TRUE(Shown());
        UpdateNowAnswering(true);
        EXPECT_EQ(engine::Links::Opened(), c.opened) << c.links.front()._storeUrl;
    }
    // Requests pile up over the passes, so the last one belongs to the final case, a Google build,
    // which names itself android.
    auto body = engine::Json::Parse(server.Requests().back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body.value)["platform"], "android");
}

TEST_F(UpdateAppPopupTest, AmazonBuildAsksAsAmazon) {
    auto facts = engine::DeviceProfile::Get();
    facts.store = engine::Store::Amazon;
    engine::DeviceProfile::Set(facts);
    // Equal to the latest build, so the check ends without a popup and only the request it sent
    // matters here.
    RunBuild("130");
    Check();
    EXPECT_TRUE(check.IsSucceeded());
    auto body = engine::Json::Parse(server.Requests().at(0).body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body.value)["platform"], "amazon");
}

TEST_F(UpdateAppPopupTest, NoPopupForNoUpdateAnUntrustedAnswerOrADeadOrSlowService) {
    struct Case { const char* name; std::string reply; int status; int delayMs; bool errorLine; };
    const Case cases[] = {
        {"up to date", R"({"minimum_required": {"build": "100"}, "latest": {"build": "130"}})", 200, 0, false},
        {"negative", R"({"minimum_required": {"build": "-5"}, "latest": {"build": "130"}})", 200, 0, true},
        {"minimum above latest", R"({"minimum_required": {"build": "140"}, "latest": {"build": "130"}})", 200, 0, true},
        {"fraction", R"({"minimum_required": {"build": "100"}, "latest": {"build": "130.5"}})", 200, 0, true},
        {"server error", "oops", 500, 0, true},
        {"slow", R"({"minimum_required": {"build": "100"}, "latest": {"build": "200"}})", 200, 3000, true},
    };
    // One second against the slow case's delay of 3000 ms, so the request is given up long before
    // its reply arrives.
    data._requestTimeoutSeconds = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TestServer::Reply reply{c.status, c.reply, "application/json"};
        reply.delay = std::chrono::milliseconds(c.delayMs);
        server.Set("POST", UpdateAppService::kCheckPath, reply);
        // Build 120 would get a popup from the negative, the 140 and the slow 200 replies if they
        // were taken at face value, so a missing view shows that they were refused. The up to date
        // case runs 130, where no popup is right for a valid reply and no error is logged.
        RunBuild(std::string(c.name) == "up to date" ? "130" : "120");
        engine::LogCapture log;
        Check();
        EXPECT_TRUE(check.IsSucceeded());
        EXPECT_FALSE(popup->View());
        EXPECT_EQ(log.ContainsPart("[UpdateAppRequestDataService] Error: "), c.errorLine);
    }
    // The dead service: nothing listens at all.
    std::string address;
    {
        // The inner scope ends this server before the check starts, which leaves a well-formed
        // address with nobody behind it.
        engine::TestServer gone;
        address = gone.BaseUrl();
    }
    auto id = engine::AppInfo::Get();
    id.remote.versionServer = address;
    engine::AppInfo::Set(id);
    engine::LogCapture log;
    Check();
    EXPECT_TRUE(check.IsSucceeded());
    EXPECT_FALSE(popup->View());
    EXPECT_TRUE(log.ContainsPart("[UpdateAppRequestDataService] Error: "));
}

// A build shipped without the popup's template starts anyway, even when an update is forced.
TEST_F(UpdateAppPopupTest, AMissingPopupTemplateLetsTheStartGoOn) {
    data._updatePopupTemplate = engine::TemplateRef("NoSuchPopup");
    // Below the minimum of 100, so the decision is a forced update. With no view to wait on, the
    // check has to end instead of holding the start for good.
    RunBuild("90");
    Check();
    EXPECT_TRUE(check.IsDone());
    EXPECT_FALSE(popup->View());
}

}  // namespace

