#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A scripted HTTP server on 127.0.0.1 (or another loopback address) for tests: answers what each test tells it to and
// remembers every request. It listens on a free port from construction until destruction.
class TestServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    enum class Behaviour {
        Answer,    // status, headers and body as given
        Drop,      // close the connection without answering
        Truncate,  // announce the whole body, send half of it, close
        Garbage,   // status and headers as given, 256 bytes of noise for a body
        Stall,     // announce the whole body, send half, then hold the connection until the server stops
    };

    struct Reply {
        int status = 200;
        std::string body{};
        std::string contentType = "text/plain";
        Headers headers{};
        std::chrono::milliseconds delay{0};  // before answering; cut short when the server stops
        bool chunked = false;                // Answer and Garbage: send without a length
        Behaviour behaviour = Behaviour::Answer;
    };

    struct Received {
        std::string method;
        std::string path;
        std::string query;  // without the '?'
        Headers headers;
        std::string body;

        std::optional<std::string> Header(std::string_view name) const;  // name case-insensitive
    };

    // address: the loopback address to listen on, say "127.0.0.2" for a second host.
    explicit TestServer(std::string address = "127.0.0.1");
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Running() const;  // false when no port could be bound
    int Port() const;
    std::string BaseUrl() const;                 // "http://ADDRESS:PORT"
    std::string Url(std::string_view path) const;  // BaseUrl() + path

    // How to answer method ("GET", "POST", ...) on path. Unscripted requests get 404.
    void Set(std::string method, std::string path, Reply reply);
    std::vector<Received> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
