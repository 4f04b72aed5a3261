/*
 * Covers the version check without a popup: first its two static steps, Decide and ReadReply, on
 * plain values, then the whole of ValidateAppVersionAsync. The whole check reads the server
 * address from the app identity, so a test sets that before it starts the check, then runs frames
 * where a reply has to arrive. With no popup to look at, the outcome shows in the task and in the
 * log, where an "Update status" line means that a reply was accepted and decided.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/net/TestServer.h"
#include "engine/task/Cancellation.h"
#include "services/update/UpdateAppService.h"
#include "ServicesFixture.h"

using namespace services;

namespace {

class UpdateAppServiceTest : public ServicesTest {
protected:
    // Writes back the current identity with one field changed, so the app id that goes into the
    // request stays as the fixture set it.
    void UseVersionServer(const std::string& address) {
        auto id = engine::AppInfo::Get();
        id.remote.versionServer = address;
        engine::AppInfo::Set(id);
    }
    // Places both builds between quotes without escaping, so malformed text such as 13a or an
    // empty build can be passed in. A build given as a bare number has to be spelled out by hand.
    static std::string Reply(const std::string& minimum, const std::string& latest) {
        return R"({"minimum_required": {"display": "1.0", "build": ")" + minimum +
               R"("}, "latest": {"display": "1.3", "build": ")" + latest + R"("}})";
    }
};

TEST_F(UpdateAppServiceTest, DecisionComparesTheRunningBuild) {
    struct Case { long long current, minimum, latest; UpdateType expected; };
    // Below the minimum is Force, from the minimum up to just under the latest is Soft, and the
    // latest or above is None. So 99 is forced, 100 itself is only offered 130, and 131, newer
    // than the latest, is left alone.
    const Case cases[] = {
        {120, 100, 130, UpdateType::Soft}, {99, 100, 130, UpdateType::Force}, {130, 100, 130, UpdateType::None},
        {100, 100, 130, UpdateType::Soft}, {100, 100, 100, UpdateType::None}, {131, 100, 130, UpdateType::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateAppService::Decide(c.current, {c.minimum, c.latest}), c.expected) << c.current;
}

TEST_F(UpdateAppServiceTest, ReplyNeedsBothWholeBuilds) {
    auto ok = UpdateAppService::ReadReply(Reply("100", "130"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->minimum, 100);
    EXPECT_EQ(ok->latest, 130);
    // Both builds must be there as strings holding whole numbers, none negative, with the minimum
    // not above the latest; a bare number is refused too. The last reply nests 300000 brackets,
    // deep enough to exhaust the stack of a plain recursive reader, and must come back as an
    // ordinary refusal.
    for (const std::string& bad : {Reply("100", "13a"), Reply("", "130"), Reply("1.5", "130"), Reply("-5", "130"),
                                   Reply("100", "-130"), Reply("140", "130"),
                                   std::string(R"({"latest": {"build": "130"}})"), std::string("not json"),
                                   std::string(R"({"minimum_required": {"build": 100}, "latest": {"build": "130"}})"),
                                   R"({"minimum_required": {"build": "100"}, "latest": )" + std::string(300000, '[') +
                                       std::string(300000, ']') + "}"})
        EXPECT_FALSE(UpdateAppService::ReadReply(bad)) << bad.substr(0, 80);
}

TEST_F(UpdateAppServiceTest, WithoutAVersionServerTheCheckCompletesAtOnce) {
    ASSERT_TRUE(engine::AppInfo::Remote().versionServer.empty());
    UpdateAppService service;
    engine::LogCapture log;
    auto check = service.ValidateAppVersionAsync({});
    // No frame has run since the call, so the task must be finished when it is returned. The log
    // stays free of warnings because a build without a version server is a normal setup.
    EXPECT_TRUE(check.IsSucceeded());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(UpdateAppServiceTest, AFailedRequestCompletesWithoutAPopup) {
    engine::TestServer server;
    ASSERT_TRUE(server.Running());
    server.Set("POST", UpdateAppService::kCheckPath, {500, "oops"});
    UseVersionServer(server.BaseUrl());
    UpdateAppService service;
    engine::LogCapture log;
    auto check = service.ValidateAppVersionAsync({});
    ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
    // A failed request still ends as success, since the start-up waits on this task and must go on
    // without the service. The error shows only in the log.
    EXPECT_TRUE(check.IsSucceeded());
    EXPECT_TRUE(log.ContainsPart("[UpdateAppRequestDataService] Error: "));
    EXPECT_FALSE(log.ContainsPart("Update status"));

    auto requests = server.Requests();
    // Exactly one request means that the failure was not retried.
    ASSERT_EQ(requests.size(), 1u);
    auto body = engine::Json::Parse(requests[0].body);
    ASSERT_TRUE(body);
    // Compares the whole body, so an additional field fails as well as a missing one.
    EXPECT_EQ(*body.value, (engine::Json::Value{{"platform", "android"}, {"app_id", kAppId}}));
}

TEST_F(UpdateAppServiceTest, AnAnswerIsDecidedAgainstTheRunningBuild) {
    engine::TestServer server;
    ASSERT_TRUE(server.Running());
    server.Set("POST", UpdateAppService::kCheckPath, {200, Reply("100", "130"), "application/json"});
    UseVersionServer(server.BaseUrl());
    UpdateAppService service;
    engine::LogCapture log;
    auto check = service.ValidateAppVersionAsync({});
    ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
    EXPECT_TRUE(check.IsSucceeded());
    EXPECT_TRUE(log.Contains("[UpdateAppService] Update status: Soft"));  // running build 120
}

// The phone itself says nothing here: the number is the one the build ships.
TEST_F(UpdateAppServiceTest, TheRunningBuildIsTheShippedOne) {
    // An empty profile carries no build number, which makes the check fall back on the number
    // compiled in.
    engine::DeviceProfile::Set({});
    const long long shipped = std::stoll(SANDBOX_SHIPPED_BUILD_NUMBER);
    engine::TestServer server;
    ASSERT_TRUE(server.Running());
    server.Set("POST", UpdateAppService::kCheckPath,
               {200, Reply(std::to_string(shipped + 1), std::to_string(shipped + 2)), "application/json"});
    // The minimum sent is one above the shipped build: if 50 is shipped, the reply says 51 and 52,
    // and 50 falls short by one, hence Force.
    UseVersionServer(server.BaseUrl());
    UpdateAppService service;
    engine::LogCapture log;
    auto check = service.ValidateAppVersionAsync({});
    ASSERT_TRUE(FramesUntil([&] { return check.IsDone(); }));
    EXPECT_TRUE(log.Contains("[UpdateAppService] Update status: Force"));
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(UpdateAppServiceTest, CancelingDuringTheRequestCountsAsAFailure) {
    engine::TestServer server;
    ASSERT_TRUE(server.Running());
    engine::TestServer::Reply slow{200, Reply("100", "130"), "application/json"};
    // The reply is held back for 3 s, so a cancel after a single frame lands while the request is
    // still open.
    slow.delay = std::chrono::milliseconds(3000);
    server.Set("POST", UpdateAppService::kCheckPath, slow);
    UseVersionServer(server.BaseUrl());
    UpdateAppService service;
    engine::CancellationTokenSource source;
    engine::LogCapture log;
    auto check = service.ValidateAppVersionAsync(source.Token());
    engine::Engine::Frame();
    source.Cancel();
    // No frame runs after Cancel, so the cancel itself must finish the task. It ends as succeeded,
    // not as canceled, so a caller sees the same end as after any failed request.
    EXPECT_TRUE(check.IsSucceeded());
    EXPECT_TRUE(log.ContainsPart("[UpdateAppRequestDataService] Error: "));
    EXPECT_FALSE(log.ContainsPart("Update status"));
}

}  // namespace
