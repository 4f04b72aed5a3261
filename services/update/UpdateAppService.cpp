/*
 * Decides whether the running build must or may be updated and shows the popup for it.
 * ValidateAppVersionAsync reads the running build number, posts the platform and app id to the
 * version server, turns the reply into two builds and compares. A failure on the way is logged and
 * ends the check without a popup. With a popup, the task lasts until that popup is hidden.
 */
#include "services/update/UpdateAppService.h"

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Json.h"
#include "engine/net/Http.h"
#include "engine/task/TaskCompletionSource.h"
#include "toolkit/platform/MyNativeBindings.h"

namespace services {

using engine::Log;

namespace {

// The whole text must be digits, with at most a leading minus: "120" gives 120, while "12a" stops
// before the end and gives none, as do empty text and a number too large for long long.
std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<long long> BuildOf(const engine::Json::Value& reply, const char* member) {
    const engine::Json::Value* version = engine::Json::Find(reply, member);
    if (!version) return std::nullopt;
    auto build = engine::Json::Get<std::string>(*version, "build");
    if (!build) return std::nullopt;
    return WholeNumber(*build.value);
}

}  // namespace

UpdateAppService::UpdateAppService(UpdateAppData data, std::shared_ptr<UpdateAppPopupService> popupService)
    : _updateAppData(std::move(data)), _updateAppPopupService(std::move(popupService)) {}

// The minimum is tested first, since a build below it is normally below the latest too. With
// minimum 10 and latest 15, build 9 gives Force, 12 gives Soft and 15 gives None.
UpdateType UpdateAppService::Decide(long long current, const Builds& builds) {
    if (current < builds.minimum) return UpdateType::Force;
    if (current < builds.latest) return UpdateType::Soft;
    return UpdateType::None;
}

std::optional<UpdateAppService::Builds> UpdateAppService::ReadReply(const std::string& text) {
    auto parsed = engine::Json::Parse(text);
    if (!parsed) return std::nullopt;
    auto minimum = BuildOf(*parsed.value, "minimum_required");
    auto latest = BuildOf(*parsed.value, "latest");
    if (!minimum || !latest || *minimum < 0 || *latest < 0 || *minimum > *latest) return std::nullopt;
    return Builds{*minimum, *latest};
}

engine::Task<> UpdateAppService::ValidateAppVersionAsync(engine::CancellationToken token) {
    const std::string& server = engine::AppInfo::Remote().versionServer;
    if (server.empty()) co_return;
    auto current = WholeNumber(toolkit::MyNativeBindings::GetBuildNumber());
    if (!current) {
        Log::Error("[UpdateAppService] The running build number is unknown; no update check");
        co_return;
    }
    auto builds = co_await GetAppVersionDataAsync(server + kCheckPath, engine::AppInfo::ApplicationIdentifier(),
                                                  GetPlatformName(CurrentStoreType()), token);
    if (!builds) co_return;
    UpdateType type = Decide(*current, *builds);
    Log::Message(std::string("[UpdateAppService] Update status: ") + ToString(type));
    if (type == UpdateType::None || !_updateAppPopupService) co_return;
    // Not owned here: a popup service that goes cancels what waits on it.
    UpdateAppPopupService* popup = _updateAppPopupService.get();
    // Showing has to come first: the wait ends at once when nothing is shown.
    co_await popup->ShowAsync(type, token);
    co_await popup->WaitForPopupHideAsync(token);
}

engine::Task<std::optional<UpdateAppService::Builds>> UpdateAppService::GetAppVersionDataAsync(
    std::string url, std::string appId, std::string platform, engine::CancellationToken token) {
    engine::Json::Value body = engine::Json::Value::object();
    body["platform"] = platform;
    body["app_id"] = appId;
    engine::HttpOptions options;
    // A configured timeout of zero or less falls back to kRequestTimeoutSeconds. The same value
    // limits both the connection and the whole request.
    const int seconds = _updateAppData._requestTimeoutSeconds > 0 ? _updateAppData._requestTimeoutSeconds : kRequestTimeoutSeconds;
    options.timeout = std::chrono::seconds(seconds);
    options.connectTimeout = std::chrono::seconds(seconds);

    engine::TaskCompletionSource<engine::HttpResult> reply;
    auto deliver = [reply](engine::HttpResult result) mutable { reply.TrySetResult(std::move(result)); };
    engine::HttpRequest request = engine::Http::PostJson(url, body, deliver, options);

    std::string failure;
    std::optional<engine::HttpResult> result;
    // Cancellation is caught here and turned into a logged failure, so the caller sees an empty
    // result instead of an exception. The request is cancelled as well, since nobody waits for its
    // reply any more.
    try {
        auto wait = engine::WaitFor(reply.GetTask(), token);
        result = co_await std::move(wait);
    } catch (const engine::OperationCanceled& canceled) {
        request.Cancel();
        failure = canceled.what();
    }
    // An error without text still needs a message, because an empty failure is what lets the body
    // be read below.
    if (result && !result->Ok()) failure = result->error.empty() ? "request failed" : result->error;
    std::optional<Builds> builds;
    if (failure.empty()) {
        builds = ReadReply(result->body);
        if (!builds) failure = "unreadable reply";
    }
    if (!failure.empty()) Log::Error("[UpdateAppRequestDataService] Error: " + failure);
    co_return builds;
}

}  // namespace services
