/*
 * Builds statistics events, posts them and tries the failed ones again. A Track method makes an
 * event, Send drops it when no endpoint is configured, and Post fills in the app and device
 * members and awaits the answer. A failure other than a client error puts the event into
 * AnalyticsStorage, which RepostLoop empties on each online pass. The failure counter links the
 * two: Post raises it and the loop reads it to choose its next wait.
 */
#include "services/stats/AnalyticsSender.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "services/moreapps/ShelfData.h"
#include "services/remote/RemoteCall.h"
#include "services/stats/AnalyticsStorage.h"
#include "toolkit/platform/InternetManager.h"
#include "toolkit/platform/Utils.h"
#include "toolkit/screen/ScreenUtils.h"

namespace services {

using engine::Log;

namespace {
// Forgets the kept sender on an engine reset, so the next one to start is not taken for a
// duplicate.
const bool kResetRegistered = (engine::Engine::AddResetHook([] { AnalyticsSender::Instance.Reset(); }), true);
}  // namespace

std::string AnalyticsSender::s_EndpointUrl() {
    const std::string& server = engine::AppInfo::Remote().statisticsServer;
    return server.empty() ? std::string() : server + kEventsPath;
}

bool AnalyticsSender::HasShelfHash() { return ShelfData::HasShelfHash(); }

void AnalyticsSender::Start() {
    if (Instance) {
        engine::Object::Destroy(object());
        return;
    }
    Instance = engine::RefTo(this);
    object().KeepAcrossLoads();
    // Read once here, so a hash stored later in the run does not end the first-install state.
    firstInstall = !HasShelfHash();
    if (!s_EndpointUrl().empty()) engine::Forget(RepostLoop());
}

StatisticsEvent AnalyticsSender::MakeEvent(std::string type, engine::Json::Value payload) const {
    StatisticsEvent event;
    event.event_type = std::move(type);
    event.timestamp = engine::Time::UnixSeconds();
    event.payload = std::move(payload);
    return event;
}

void AnalyticsSender::TrackShelfClick(const std::string& bundleId, bool isInstalled) {
    Send(MakeEvent("shelf-click", {{"bundle_id", bundleId}, {"installed", isInstalled}}));
}

void AnalyticsSender::TrackFirstStart(const AbTestVariant& abTestVariant) {
    if (!firstInstall || engine::Preferences::HasKey(FIRST_START_COMPLETED)) return;
    engine::Json::Value variant{{"experiment_key", abTestVariant.experiment_key},
                                {"variant_key", abTestVariant.variant_key}};
    Send(MakeEvent("first-start", {{"ab_test", variant}}));
    // Stored without waiting for the answer, so a second call sends nothing even while the post is
    // under way.
    engine::Preferences::SetInt(FIRST_START_COMPLETED, 1);
}

void AnalyticsSender::Send(StatisticsEvent event) {
    if (s_EndpointUrl().empty()) return;
    engine::Forget(Post(std::move(event)));
}

engine::Task<> AnalyticsSender::Post(StatisticsEvent event) {
    // These members are set again on each attempt, while the timestamp stays as MakeEvent set it.
    event.bundle_id = engine::AppInfo::ApplicationIdentifier();
    event.platform = toolkit::Utils::GetPlatform() == toolkit::AppPlatform::IOS      ? "ios"
                     : toolkit::Utils::GetPlatform() == toolkit::AppPlatform::Amazon ? "amazon"
                                                                                     : "android";
    event.device = toolkit::ScreenUtils::ScreenUtils::IsThisPhone() ? "phone" : "tablet";
    event.vendor_id = engine::AppInfo::DeviceUniqueId();
    std::string url = s_EndpointUrl();
    // The install id stays out of the log.
    Log::Message("MMP.Analytics :: json: " + event.ToLogJson());
    Log::Message("MMP.Analytics :: endpoint: " + url);

    auto posting = RemoteCall::Post(url, event.ToJson());
    engine::HttpResult result = co_await std::move(posting);
    if (result.Ok()) {
        Log::Message("MMP.Analytics :: Event sent: " + result.body);
        co_return;
    }
    Log::Error(result.error.empty() ? std::string("request failed") : result.error);
    if (RemoteCall::IsClientError(result)) {
        // The service refused this event; sending it again would be refused again.
        Log::Message("MMP.Analytics :: event dropped: " + event.event_type);
        co_return;
    }
    // Reached only by failures worth repeating, so a refused event does not slow the loop down.
    ++_failedPosts;
    Log::Message("eventToAddL: " + event.event_type);
    AnalyticsStorage::AddEvent(std::move(event));
}

engine::Task<> AnalyticsSender::RepostLoop() {
    float wait = kRepostSeconds;
    for (;;) {
        if (!toolkit::InternetManager::IsInternetWorking()) {
            co_await engine::Delay(kOfflineCheckSeconds);
            continue;
        }
        // The events are copied out and the storage emptied before the posts start: a post that
        // fails adds its event back, and clearing later would lose it.
        auto events = AnalyticsStorage::GetEvents();
        AnalyticsStorage::ClearEvents();
        int failedBefore = _failedPosts;
        for (auto& event : events) {
            Log::Message("sending=====analyticsEvent: " + event.event_type);
            engine::Forget(Post(std::move(event)));
        }
        // The posts are not awaited one by one but run during this wait. A failure in that time, a
        // new event's included, doubles the next wait: 30, 60, 120, 240, then 300 s. A pass
        // without one goes back to 30 s.
        co_await engine::Delay(wait);
        // A server that keeps failing is asked less and less often.
        wait = _failedPosts > failedBefore ? std::min(wait * 2, kMaxRepostSeconds) : kRepostSeconds;
    }
}

ENGINE_REGISTER(AnalyticsSender, "MMP.Analytics.AnalyticsSender") {}

}  // namespace services
