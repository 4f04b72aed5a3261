#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/io/Json.h"
#include "engine/net/Http.h"
#include "engine/task/Task.h"

namespace services {

// Requests to the maker's services, awaited on the main thread. Each carries a time-out and a
// size cap; a request whose awaiting coroutine ends early (its component destroyed) is
// cancelled with it.
struct RemoteCall {
    static constexpr std::chrono::milliseconds kTimeout{15000};
    static constexpr std::size_t kMaxDocumentBytes = 1u << 20;
    static constexpr std::size_t kMaxPictureBytes = 8u << 20;

    static engine::HttpOptions Options(std::size_t maxBytes = kMaxDocumentBytes);

    // The body as it came, text or a picture's bytes.
    static engine::Task<engine::HttpResult> Get(std::string url, std::size_t maxBytes = kMaxDocumentBytes);
    // body is JSON text, sent as it is.
    static engine::Task<engine::HttpResult> Post(std::string url, std::string body);

    // A 4xx answer: asking again the same way will not help.
    static bool IsClientError(const engine::HttpResult& result) {
        return result.status == engine::HttpStatus::ProtocolError && result.httpCode >= 400 && result.httpCode < 500;
    }
};

}  // namespace services
