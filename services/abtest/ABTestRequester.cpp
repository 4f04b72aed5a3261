/*
 * Decides whether this install may ask for its experiments, sends a POST and stores the answer for
 * the result poster. OnCreate hooks up the answer listeners, fills the platform switches and the
 * earlier-install flag, then may start the request; the answer comes back through OnSuccess or
 * OnFail. The stored status drives the flow: NotRequested lets a request go, and an answer moves
 * it to Launched or Fail, which stops later ones. The platform switches are static because the
 * poster reads them too.
 */
#include "services/abtest/ABTestRequester.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/AppInfo.h"
#include "engine/scene/Reflection.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/abtest/ABTestRecords.h"
#include "services/abtest/ABTestStatus.h"
#include "services/moreapps/ShelfData.h"
#include "toolkit/net/WebContentRequester.h"
#include "toolkit/platform/Utils.h"

namespace services {

using engine::Log;

namespace {

// The comma expression registers the hook during static initialisation and makes the constant
// true. Clearing the statics keeps one run's platforms and install flag out of the next.
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   ABTestRequester::_testingPlatforms.clear();
                                   ABTestRequester::s_appPreviouslyInstalled = false;
                               }),
                               true);

// Looks before adding, so the component OnCreate listens on is the one RequestABTest later posts
// through.
engine::Ref<toolkit::WebContentRequester> RequesterOf(engine::Object object) {
    auto requester = object.GetComponent<toolkit::WebContentRequester>();
    return requester ? requester : object.AddComponent<toolkit::WebContentRequester>();
}

const char* PlatformName(toolkit::AppPlatform platform) {
    switch (platform) {
        case toolkit::AppPlatform::Android: return "Android";
        case toolkit::AppPlatform::IOS: return "IOS";
        case toolkit::AppPlatform::Amazon: return "Amazon";
        default: return "Unknown";
    }
}

}  // namespace

// False for a platform not in the map, and so for every platform until OnCreate has filled it.
bool ABTestRequester::HasTestOnThisPlatform() {
    auto it = _testingPlatforms.find(toolkit::Utils::GetPlatform());
    return it != _testingPlatforms.end() && it->second;
}

std::string ABTestRequester::RequestUrl() const {
    if (!_requestUrl.empty()) return _requestUrl;
    const std::string& server = engine::AppInfo::Remote().abTestServer;
    return server.empty() ? std::string() : server + kExperimentsPath;
}

void ABTestRequester::OnCreate() {
    auto requester = RequesterOf(object());
    // The listeners test this reference before use, since an answer may arrive after the component
    // is gone.
    auto self = engine::RefTo(this);
    requester->OnRequestSuccess().AddListener([self](std::string response) {
        if (self) self->OnSuccess(response);
    });
    requester->OnRequestFail().AddListener([self] {
        if (self) self->OnFail();
    });

    // Must be read before RequestABTest below, which uses the flag to turn away earlier installs.
    s_appPreviouslyInstalled = ShelfData::HasShelfHash();
    _testingPlatforms = {{toolkit::AppPlatform::Android, _android},
                         {toolkit::AppPlatform::IOS, _ios},
                         {toolkit::AppPlatform::Amazon, _amazon}};
    for (const auto& [platform, on] : _testingPlatforms)
        Log::Message(std::string("AB Testing Platforms === [") + PlatformName(platform) + "]: " + (on ? "ON" : "OFF"));
    if (!HasTestOnThisPlatform()) return;
    if (_requestTestOnAwake) RequestABTest();
    // Reads the status afresh, as RequestABTest may have changed it. SuccessFail is what the
    // poster leaves after a failed report, so this posts the report again.
    if (ReadABTestStatus() == ABTestStatus::SuccessFail && _poster) _poster->PostABTestSuccess(_currentABTestType);
}

void ABTestRequester::RequestABTest() {
    if (!HasTestOnThisPlatform()) return;
    auto status = ReadABTestStatus();
    // Launched is exempt, so an install already taking part keeps its place. With the flag set and
    // the status NotRequested, Fail is stored and the next check returns without a request.
    if (_testOnlyNewInstalls && s_appPreviouslyInstalled && status != ABTestStatus::Launched) {
        WriteABTestStatus(ABTestStatus::Fail);
        status = ABTestStatus::Fail;
    }
    if (status != ABTestStatus::NotRequested) return;
    std::string url = RequestUrl();
    // Leaves the status at NotRequested, so a later call that has an address can still ask.
    if (url.empty()) return;
    auto tests = _activeTests.Get();
    ABTestRequest request;
    request.BundleId = engine::AppInfo::ApplicationIdentifier();
    request.Platform = toolkit::Utils::GetPlatformString();
    if (tests) request.ExperimentKeys = tests->GetExperimentKeys();
    request.Environment = "production";
    Log::Message("request.BundleId: " + request.BundleId + " request.Platform: " + request.Platform);
    RequesterOf(object())->SendPostRequest(url, request.ToJson());
}

void ABTestRequester::OnSuccess(const std::string& response) {
    auto list = ExperimentResponseData::ListFromJson(response);
    if (!list) {
        Log::Message("ABTestRequester Response: FAIL unreadable answer");
        WriteABTestStatus(ABTestStatus::Fail);
        return;
    }
    if (list->empty()) {
        WriteABTestStatus(ABTestStatus::Fail);
        Log::Message("ABTestRequester Response: FAIL Empty Array");
        return;
    }
    auto tests = _activeTests.Get();
    int known = 0;
    // Provisional: it becomes Fail after the loop if no experiment was known. Two answers with one
    // known give known 1 and keep Launched.
    WriteABTestStatus(ABTestStatus::Launched);
    for (auto& experiment : *list) {
        // Without the list asset every experiment counts as unknown.
        auto key = tests ? tests->GetStorageKey(experiment.ExperimentKey) : frame::AppStorageKey::UnknownExperiment;
        if (key == frame::AppStorageKey::UnknownExperiment) {
            Log::Message("ABTestRequester Response: FAIL UnknownExperiment");
            continue;
        }
        experiment.Environment = "production";
        // This is ExperimentData's ToJson, so Target is not stored; a second answer for the same
        // key replaces the first.
        frame::AppPlayerPrefs::SetString(frame::AppSection::ABTest, key, experiment.ToJson());
        Log::Message(std::string("ABTestRequester Response: TEST FOR [") + frame::ToString(key) +
                     "] IS REQUESTED SUCCESSFULLY");
        ++known;
    }
    // An answer naming none of this app's experiments does not make the install take part.
    if (known == 0) WriteABTestStatus(ABTestStatus::Fail);
}

void ABTestRequester::OnFail() {
    Log::Message("ABTestRequester OnFail");
    WriteABTestStatus(ABTestStatus::Fail);
}

ENGINE_REGISTER(ABTestRequester, "MMP.ABTesting.ABTestRequester") {
    t.Field("_requestUrl", &ABTestRequester::_requestUrl);
    t.Field("_activeTests", &ABTestRequester::_activeTests);
    t.Field("_requestTestOnAwake", &ABTestRequester::_requestTestOnAwake);
    t.Field("_testOnlyNewInstalls", &ABTestRequester::_testOnlyNewInstalls);
    t.Field("_currentABTestType", &ABTestRequester::_currentABTestType);
    t.Field("_poster", &ABTestRequester::_poster);
    t.Field("_android", &ABTestRequester::_android);
    t.Field("_ios", &ABTestRequester::_ios);
    t.Field("_amazon", &ABTestRequester::_amazon);
    t.Method("RequestABTest", &ABTestRequester::RequestABTest);
    t.Method("OnFail", &ABTestRequester::OnFail);
}

}  // namespace services
