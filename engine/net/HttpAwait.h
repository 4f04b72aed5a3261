#pragma once
#include <string>
#include <utility>

#include "engine/net/Http.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine {

// A request awaited from a coroutine, kept in the awaiting frame:
//     PendingHttp pending = HttpAwait::Get(url, options);
//     HttpResult result = co_await std::move(pending.answer);
// When that frame goes early (its component destroyed), the request is cancelled with it, so its
// answer is never delivered.
struct PendingHttp {
    PendingHttp(HttpRequest request, Task<HttpResult> answer) : request(std::move(request)), answer(std::move(answer)) {}
    PendingHttp(const PendingHttp&) = delete;
    PendingHttp& operator=(const PendingHttp&) = delete;
    ~PendingHttp() { request.Cancel(); }

    HttpRequest request;
    Task<HttpResult> answer;
};

struct HttpAwait {
    static PendingHttp Get(std::string url, HttpOptions options = {}) {
        return Begin([&](Http::Callback done) { return Http::Get(std::move(url), std::move(done), options); });
    }
    static PendingHttp GetImage(std::string url, HttpOptions options = {}) {
        return Begin([&](Http::Callback done) { return Http::GetImage(std::move(url), std::move(done), options); });
    }
    static PendingHttp Post(std::string url, std::string body, HttpOptions options = {}) {
        return Begin([&](Http::Callback done) {
            return Http::Post(std::move(url), std::move(body), std::move(done), options);
        });
    }

private:
    template <typename Start>
    static PendingHttp Begin(Start start) {
        TaskCompletionSource<HttpResult> reply;
        Task<HttpResult> answer = reply.GetTask();
        HttpRequest request = start([reply](HttpResult result) mutable { reply.TrySetResult(std::move(result)); });
        return PendingHttp(std::move(request), std::move(answer));
    }
};

}  // namespace engine
