#include "services/remote/RemoteCall.h"

#include <utility>

#include "engine/task/TaskCompletionSource.h"

namespace services {

namespace {

struct InFlight {
    engine::HttpRequest request;
    ~InFlight() { request.Cancel(); }
};

using Reply = engine::TaskCompletionSource<engine::HttpResult>;

engine::Http::Callback Deliver(Reply reply) {
    return [reply](engine::HttpResult result) mutable { reply.TrySetResult(std::move(result)); };
}

}  // namespace

engine::HttpOptions RemoteCall::Options(std::size_t maxBytes) {
    engine::HttpOptions options;
    options.connectTimeout = options.timeout = kTimeout;
    options.maxBodyBytes = maxBytes;
    return options;
}

engine::Task<engine::HttpResult> RemoteCall::Get(std::string url, std::size_t maxBytes) {
    Reply reply;
    InFlight inFlight{engine::Http::Get(std::move(url), Deliver(reply), Options(maxBytes))};
    auto answer = reply.GetTask();
    engine::HttpResult result = co_await std::move(answer);
    co_return result;
}

engine::Task<engine::HttpResult> RemoteCall::Post(std::string url, std::string body) {
    engine::HttpOptions options = Options();
    options.headers = {{"Content-Type", "application/json"}};
    Reply reply;
    InFlight inFlight{engine::Http::Post(std::move(url), std::move(body), Deliver(reply), options)};
    auto answer = reply.GetTask();
    engine::HttpResult result = co_await std::move(answer);
    co_return result;
}

}  // namespace services
