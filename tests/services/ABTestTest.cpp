/*
 * Runs the A/B test requester and the success poster against a local stub server and checks the
 * status and the variant they store. A created requester asks for experiments, and the answer
 * moves the install from NotRequested to Launched or Fail. The poster then reports a success and
 * moves it on to Success or SuccessFail. The status lives in stored preferences and survives a
 * restart, so tests write it directly to reach a given starting point. The stub has to exist
 * before the requester is created.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/abtest/ABTestRequester.h"
#include "services/abtest/ABTestResultPoster.h"
#include "services/abtest/ABTestStatus.h"
#include "ServicesFixture.h"
#include "StubServer.h"

using namespace services;
using frame::AppPlayerPrefs;
using frame::AppSection;
using frame::AppStorageKey;

namespace {

// The same path serves both to set the stub's answer and to look up the requests it received.
constexpr const char* kExperiments = "/apps/ab-testing/experiments";
constexpr const char* kSuccess = "/apps/ab-testing/success";

class ABTestTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SetOnline(true);
        LoadScene("Intro");
    }
    // The requester asks when it is created, as the scene makes it.
    engine::Ref<ABTestRequester> CreateRequester() {
        return engine::Object::Create("[ABTest]").AddComponent<ABTestRequester>();
    }
    // An empty string is the default, so an empty result means that nothing is stored under the
    // key.
    static std::string Stored(AppStorageKey key) { return AppPlayerPrefs::GetString(AppSection::ABTest, key, ""); }
    // Waits in two stages, because a request reaches the server before the client has handled the
    // answer. The second stage only tells something if the status was NotRequested beforehand;
    // otherwise it passes at once. It returns false if either wait gives up.
    static bool Settled(const StubServer& stub, const char* path, std::size_t requests) {
        return FramesUntil([&] { return stub.On(path).size() >= requests; }) && FramesUntil([] {
                   return ReadABTestStatus() != ABTestStatus::NotRequested;
               });
    }
};

TEST_F(ABTestTest, ANewInstallAsksOnceWithThisAppsExperiments) {
    StubServer stub;
    CreateRequester();
    ASSERT_TRUE(Settled(stub, kExperiments, 1));
    // The variant gets a wait of its own, so the checks below do not depend on whether it is
    // stored before or after the status.
    ASSERT_TRUE(FramesUntil([] { return !Stored(AppStorageKey::ParentalGate).empty(); }));
    EXPECT_EQ(ReadABTestStatus(), ABTestStatus::Launched);
    auto request = stub.On(kExperiments)[0];
    // The body is compared as text, so the order of the fields counts as well as their values.
    EXPECT_EQ(request.body, std::string(R"({"bundle_id":"com.sandboxhouse.play","platform":"android",)") +
                                R"("experiment_key":["parental_gate_layout"],"environment":"production"})");
    EXPECT_EQ(Stored(AppStorageKey::ParentalGate),
              R"({"experiment_key":"parental_gate_layout","variant_key":"b","environment":"production"})");

    // Launched is kept on later starts, and no second request is made.
    engine::Preferences::SetString("shelf-hash", "h");
    // With shelf-hash stored the install looks like one that ran before. That would turn other
    // statuses into Fail, so this also shows that Launched is exempt.
    Restart();
    LoadScene("Intro");
    CreateRequester();
    // That no request is made can only be shown by giving one time to arrive.
    engine::Engine::RunSeconds(1);
    EXPECT_EQ(stub.On(kExperiments).size(), 1u);
    EXPECT_EQ(ReadABTestStatus(), ABTestStatus::Launched);
}

// A stored shelf-hash marks an install that ran earlier. Whether the old status was NotRequested,
// Success or SuccessFail, it becomes Fail within one frame and without asking the server.
TEST_F(ABTestTest, AnInstallThatRanBeforeIsLeftOut) {
    StubServer stub;
    for (ABTestStatus before : {ABTestStatus::NotRequested, ABTestStatus::Success, ABTestStatus::SuccessFail}) {
        WriteABTestStatus(before);
        engine::Preferences::SetString("shelf-hash", "h");
        CreateRequester();
        engine::Engine::Frame();
        EXPECT_EQ(ReadABTestStatus(), ABTestStatus::Fail) << ToString(before);
    }
    engine::Engine::RunSeconds(1);
    EXPECT_TRUE(stub.On(kExperiments).empty());
    EXPECT_TRUE(stub.On(kSuccess).empty());
}

TEST_F(ABTestTest, AnswersDecideTheStatus) {
    // expected is the status after the answer, and stored says whether a variant for the parental
    // gate is kept.
    struct Case { const char* answer; int status; ABTestStatus expected; bool stored; };
    const Case cases[] = {
        {"[]", 200, ABTestStatus::Fail, false},
        {R"([{"experiment_key":"parental_gate_layout","variant_key":"a"},{"experiment_key":"other","variant_key":"x"}])",
         200, ABTestStatus::Launched, true},
        // Nothing this app runs: the install does not take part.
        {R"([{"experiment_key":"other","variant_key":"x"}])", 200, ABTestStatus::Fail, false},
        {R"({"experiment_key":"parental_gate_layout"})", 200, ABTestStatus::Fail, false},
        {R"([{"experiment_key":7}])", 200, ABTestStatus::Fail, false},
        {"not json", 200, ABTestStatus::Fail, false},
        {"busy", 503, ABTestStatus::Fail, false},
    };
    for (const Case& c : cases) {
        // Runs the fixture's setup again for each case, so that the status and variant left by the
        // one before do not carry over. The stub is also new each time, which is why one request
        // is enough for Settled.
        SetUp();
        StubServer stub;
        stub.server.Set("POST", kExperiments, {c.status, c.answer, "application/json"});
        CreateRequester();
        ASSERT_TRUE(Settled(stub, kExperiments, 1)) << c.answer;
        EXPECT_EQ(ReadABTestStatus(), c.expected) << c.answer;
        EXPECT_EQ(!Stored(AppStorageKey::ParentalGate).empty(), c.stored) << c.answer;
        // An experiment this app does not run leaves no trace, even when it comes in the same
        // answer as a known one.
        EXPECT_TRUE(Stored(AppStorageKey::UnknownExperiment).empty()) << c.answer;
    }
}

TEST_F(ABTestTest, SuccessIsReportedOnlyForATakingPartInstall) {
    StubServer stub;
    auto poster = engine::Object::Create("[ABTest poster]").AddComponent<ABTestResultPoster>();
    CreateRequester();  // makes the platform table
    ASSERT_TRUE(Settled(stub, kExperiments, 1));
    ASSERT_TRUE(FramesUntil([] { return !Stored(AppStorageKey::ParentalGate).empty(); }));

    // None of these three statuses lets a report out. SuccessFail is left out of the list because
    // it does allow another attempt, as the end of this test shows.
    for (ABTestStatus status : {ABTestStatus::NotRequested, ABTestStatus::Success, ABTestStatus::Fail}) {
        WriteABTestStatus(status);
        poster->PostABTestSuccess(AppStorageKey::ParentalGate);
    }
    engine::Engine::RunSeconds(1);
    EXPECT_TRUE(stub.On(kSuccess).empty());

    WriteABTestStatus(ABTestStatus::Launched);
    poster->PostABTestSuccess(AppStorageKey::ParentalGate);
    ASSERT_TRUE(FramesUntil([] { return ReadABTestStatus() == ABTestStatus::Success; }));
    // Exactly one request also confirms that the three calls above were dropped and not merely
    // delayed.
    ASSERT_EQ(stub.On(kSuccess).size(), 1u);
    EXPECT_EQ(stub.On(kSuccess)[0].body,
              R"({"experiment_key":"parental_gate_layout","variant_key":"b","environment":"production"})");

    // A report that fails is remembered, and a refusal by code is not a success.
    stub.server.Set("POST", kSuccess, {500, "oops"});
    // The status is Success by now, which would block the next report, so it is put back to
    // Launched.
    WriteABTestStatus(ABTestStatus::Launched);
    poster->PostABTestSuccess(AppStorageKey::ParentalGate);
    ASSERT_TRUE(FramesUntil([] { return ReadABTestStatus() == ABTestStatus::SuccessFail; }));
    stub.server.Set("POST", kSuccess, {200, R"({"data":"no","error":{"code":3}})", "application/json"});
    // Sent from SuccessFail without resetting the status. The total of three is the accepted
    // report, the one answered with 500 and this one, whose HTTP status is 200 but whose body
    // carries an error code.
    poster->PostABTestSuccess(AppStorageKey::ParentalGate);
    ASSERT_TRUE(FramesUntil([&] { return stub.On(kSuccess).size() == 3; }));
    // The request is counted before its answer is handled, so half a second passes before the
    // status is read.
    engine::Engine::RunSeconds(0.5f);
    EXPECT_EQ(ReadABTestStatus(), ABTestStatus::SuccessFail);
}

}  // namespace
