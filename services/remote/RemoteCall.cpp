/*
 * Starts HTTP requests with bounded options and hands back the result for the caller to check.
 */
#include "services/remote/RemoteCall.h"

#include <utility>

#include "engine/net/HttpAwait.h"

namespace services {

engine::HttpOptions RemoteCall::Options(std::size_t maxBytes) {
    engine::HttpOptions options;
    options.connectTimeout = options.timeout = kTimeout;
    options.maxBodyBytes = maxBytes;
    return options;
}

engine::Task<engine::HttpResult> RemoteCall::Get(std::string url, std::size_t maxBytes) {
    // The pending request is a local of this coroutine, so it lives across the await and goes when
    // the frame goes.
    engine::PendingHttp pending = engine::HttpAwait::Get(std::move(url), Options(maxBytes));
    engine::HttpResult result = co_await std::move(pending.answer);
    co_return result;
}

engine::Task<engine::HttpResult> RemoteCall::Post(std::string url, std::string body) {
    // No size is passed, so the answer is held to the 1 MiB document cap.
    engine::HttpOptions options = Options();
    options.headers = {{"Content-Type", "application/json"}};
    engine::PendingHttp pending = engine::HttpAwait::Post(std::move(url), std::move(body), options);
    engine::HttpResult result = co_await std::move(pending.answer);
    co_return result;
}

}  // namespace services
