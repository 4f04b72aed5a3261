#pragma once
#include "engine/io/Image.h"
#include "engine/io/Json.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpStatus {
    Success,
    ConnectionError,      // no complete answer: refused, reset, timed out, truncated, TLS failure
    ProtocolError,        // an answer that is not 2xx (httpCode says which), or too many redirects
    DataProcessingError,  // the answer could not be used: over the size cap, not an image, file not written
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{30000};  // zero or less means the default
    std::chrono::milliseconds timeout{30000};         // whole request, connect included
    std::size_t maxBodyBytes = 32u << 20;
    // Fails the request once fewer than stallBytesPerSecond arrive, on average, for this long;
    // zero means no such limit. Whole seconds only.
    std::chrono::seconds stallTime{0};
    long stallBytesPerSecond = 1;
    // Only https, or plain http to this machine (IsHttpsOrLoopback), for the address and for
    // every redirect, which is checked once connected and before anything is sent.
    bool httpsOnly = false;
    HttpHeaders headers;
};

struct HttpResult {
    HttpStatus status = HttpStatus::ConnectionError;
    int httpCode = 0;              // 0 when no answer came
    std::string error;             // empty on success
    std::string body;              // raw bytes of the answer; empty for a successful Download
    std::optional<Image> image;    // GetImage, on success

    bool Ok() const { return status == HttpStatus::Success; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

struct HttpRequestState;

// A request in flight. Copies refer to the same request; dropping every copy does not cancel it.
class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}

    // Once this returns, neither the completion nor the progress callback will run.
    // Call it on the main thread (where callbacks run), like everything that owns a callback.
    void Cancel();
    bool Active() const;  // not yet delivered and not cancelled

private:
    std::shared_ptr<HttpRequestState> state_;
};

// HTTP and HTTPS on one worker thread. Every callback runs on the main thread, from
// MainThreadQueue::Drain(), and gets its result by value. Callbacks are plain functions: the
// caller makes sure what they capture is still alive, or cancels the request first.
// Only http and https are spoken; TLS certificates and host names are verified; at most five
// redirects are followed. Failures are logged (without the query string).
class Http {
public:
    using Status = HttpStatus;
    using Options = HttpOptions;
    using Result = HttpResult;
    using Request = HttpRequest;
    using Callback = std::function<void(HttpResult)>;
    // total is 0 while the size is not known.
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;

    static Request Get(std::string url, Callback done, Options options = {});
    // An undecodable body gives DataProcessingError.
    static Request GetImage(std::string url, Callback done, Options options = {});
    // The body goes to a temporary file beside destination, renamed over it only on success.
    static Request Download(std::string url, std::filesystem::path destination, Callback done,
                            Progress progress = {}, Options options = {});
    // Content-Type is application/json unless options.headers sets one.
    static Request PostJson(std::string url, const Json::Value& body, Callback done, Options options = {});
    // The body sent byte for byte as given (empty is allowed); Content-Type as for PostJson.
    static Request Post(std::string url, std::string body, Callback done, Options options = {});

    // Whether url is https, or plain http to this machine (localhost, 127.0.0.1 or [::1]), its
    // host read the way the transfer itself reads it (user-info, port and brackets apart).
    static bool IsHttpsOrLoopback(std::string_view url);

    // Cancels every request, including completions queued but not yet drained, and stops the
    // worker. Later requests start it again.
    static void Shutdown();
};

}  // namespace engine
