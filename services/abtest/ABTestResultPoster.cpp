/*
 * Sends the stored experiment record back to the service and moves the status on by the reply. A
 * post needs a platform with testing on, a status of Launched or SuccessFail, an address and a
 * readable record; lacking one, it returns with the status untouched. The requester must have run
 * first, since it fills the platform switches and stores the record.
 */
#include "services/abtest/ABTestResultPoster.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/AppInfo.h"
#include "engine/scene/Reflection.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "services/abtest/ABTestRecords.h"
#include "services/abtest/ABTestRequester.h"
#include "services/abtest/ABTestStatus.h"
#include "toolkit/net/WebContentRequester.h"

namespace services {

using engine::Log;

namespace {

engine::Ref<toolkit::WebContentRequester> RequesterOf(engine::Object object) {
    auto requester = object.GetComponent<toolkit::WebContentRequester>();
    return requester ? requester : object.AddComponent<toolkit::WebContentRequester>();
}

}  // namespace

void ABTestResultPoster::OnCreate() {
    auto requester = RequesterOf(object());
    auto self = engine::RefTo(this);
    requester->OnRequestSuccess().AddListener([self](std::string response) {
        if (self) self->OnSuccess(response);
    });
    requester->OnRequestFail().AddListener([self] {
        if (self) self->OnFail();
    });
}

std::string ABTestResultPoster::SuccessUrl() const {
    if (!_successUrl.empty()) return _successUrl;
    const std::string& server = engine::AppInfo::Remote().abTestServer;
    return server.empty() ? std::string() : server + kSuccessPath;
}

void ABTestResultPoster::PostABTestSuccess(frame::AppStorageKey storageKey) {
    if (!ABTestRequester::HasTestOnThisPlatform()) return;
    auto status = ReadABTestStatus();
    // Success is turned away, so a report already accepted is not posted twice; SuccessFail is let
    // through for another try.
    if (status != ABTestStatus::Launched && status != ABTestStatus::SuccessFail) return;
    std::string url = SuccessUrl();
    if (url.empty()) return;
    auto stored = frame::AppPlayerPrefs::GetString(frame::AppSection::ABTest, storageKey, "");
    auto record = ExperimentData::FromJson(stored);
    if (!record) {
        Log::Message(std::string("ABTestResultPoster: no experiment is stored for ") + frame::ToString(storageKey));
        return;
    }
    RequesterOf(object())->SendPostRequest(url, record->ToJson());
}

void ABTestResultPoster::OnSuccess(const std::string& response) {
    auto reply = SuccessResponseData::FromJson(response);
    // Needs an explicit zero code: a reply without an error object leaves the status as it was, so
    // a later call can post again.
    if (!reply || !reply->Error || reply->Error->StatusCode != StatusCodeData::SUCCESS) return;
    WriteABTestStatus(ABTestStatus::Success);
    Log::Message("ABTestResultPoster Response: SUCCESS");
}

void ABTestResultPoster::OnFail() {
    Log::Message("ABTestResultPoster OnFail");
    // The requester's OnCreate looks for this status and posts again with its _currentABTestType
    // as the key.
    WriteABTestStatus(ABTestStatus::SuccessFail);
}

ENGINE_REGISTER(ABTestResultPoster, "MMP.ABTesting.ABTestResultPoster") {
    t.Field("_successUrl", &ABTestResultPoster::_successUrl);
    t.Method("OnFail", &ABTestResultPoster::OnFail);
}

}  // namespace services
