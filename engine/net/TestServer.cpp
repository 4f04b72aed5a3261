/*
 * Runs an HTTP server on a background thread and plays back replies scripted by method and path,
 * including deliberately broken ones. The constructor binds a port, starts the thread and waits
 * for the accept loop; from then on the library calls Impl::Handle on its own threads. Handle
 * records the request, copies the scripted reply under the mutex, sits out the delay and then
 * shapes the response. Delays and stalled bodies wait on one condition variable, which the
 * destructor signals before it stops the server and joins the thread.
 */
#include "engine/net/TestServer.h"

#include "engine/core/Log.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace engine {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which a header byte
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int PortOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

// The library gives handlers no socket, so to drop a connection we find the one whose ends
// match the request's and shut it down; the library then fails its write and closes it.
void ShutDownConnection(int localPort, int remotePort) {
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = 0;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_in local{}, remote{};
        socklen_t localSize = sizeof local, remoteSize = sizeof remote;
        // Files and pipes fail getsockname, and sockets of another family are passed over.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) continue;
        // The listening socket has the same local port but no peer, so it drops out here.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0) continue;
        // A client in this same process holds the other end with the two ports swapped, so
        // comparing both in this order picks the server's end.
        if (PortOf(local) == localPort && PortOf(remote) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// 256 bytes from a xorshift generator with a fixed seed, so each call gives the same noise.
std::string Noise() {
    std::string noise(256, '\0');
    std::uint32_t x = 2463534242u;
    for (auto& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return noise;
}

}  // namespace

struct TestServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::string address;
    int port = -1;

    // Guards stopping, script and received, which the test's thread and the library's threads
    // share. The port needs no lock: it is set before the server thread starts.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Reply> script;
    std::vector<Received> received;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Received r;
        r.method = request.method;
        r.path = request.path;
        // Taken from the raw target, since the path has the query already cut off: "/a?x=1" gives
        // "x=1", and a target without '?' leaves it empty.
        if (auto q = request.target.find('?'); q != std::string::npos) r.query = request.target.substr(q + 1);
        for (const auto& [name, value] : request.headers) r.headers.emplace_back(name, value);
        r.body = request.body;

        Reply reply;
        bool scripted = false;
        {
            std::unique_lock lock(mutex);
            // Recorded before the lookup and the delay, so unscripted requests show up in
            // Requests() too, and delayed ones at once.
            received.push_back(std::move(r));
            auto it = script.find({request.method, request.path});
            if (it != script.end()) {
                // A copy, because the lock is released during the delay and Set may replace the
                // entry meanwhile.
                reply = it->second;
                scripted = true;
            }
            // The wait lets go of the mutex, so other requests and Set go on during a delay. The
            // predicate ignores spurious wakeups and ends the wait at once if the server is
            // already stopping.
            if (reply.delay.count() > 0) stopped.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        if (!scripted) {
            response.status = 404;
            response.set_content("not scripted", "text/plain");
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        switch (reply.behaviour) {
            case Behaviour::Answer:
            case Behaviour::Garbage: {
                auto body = reply.behaviour == Behaviour::Garbage ? Noise() : reply.body;
                if (!reply.chunked) {
                    response.set_content(body, reply.contentType);
                    break;
                }
                // The library calls the provider after Handle has returned, so the lambda must
                // share ownership of the body.
                auto shared = std::make_shared<std::string>(std::move(body));
                response.set_chunked_content_provider(reply.contentType,
                                                      [shared](std::size_t offset, httplib::DataSink& sink) {
                                                          // The first call sends everything from offset 0; the
                                                          // next arrives with the offset at the end and
                                                          // finishes the chunks. An empty body finishes at
                                                          // once.
                                                          if (offset < shared->size()) {
                                                              sink.write(shared->data() + offset, shared->size() - offset);
                                                          } else {
                                                              sink.done();
                                                          }
                                                          return true;
                                                      });
                break;
            }
            case Behaviour::Drop:
                ShutDownConnection(port, request.remote_port);
                break;
            case Behaviour::Truncate: {
                auto body = std::make_shared<std::string>(reply.body);
                response.set_content_provider(body->size(), reply.contentType,
                                              [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                  // Rounded down: of a 5 byte body, 2 bytes are sent
                                                  // while the header announces 5.
                                                  std::size_t half = body->size() / 2;
                                                  if (offset < half) sink.write(body->data() + offset, half - offset);
                                                  return false;  // ends the connection short of the length sent
                                              });
                break;
            }
            case Behaviour::Stall: {
                auto body = std::make_shared<std::string>(reply.body);
                response.set_content_provider(body->size(), reply.contentType,
                                              [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                  std::size_t half = body->size() / 2;
                                                  // The library asks again after this half is written;
                                                  // that second call, with the offset at half, goes on
                                                  // to the wait below.
                                                  if (offset < half) return sink.write(body->data() + offset, half - offset);
                                                  std::unique_lock lock(mutex);
                                                  // Nobody signals when the client hangs up, so the
                                                  // loop wakes every 100 ms to ask the sink. Each wait
                                                  // releases the mutex, without which one stalled
                                                  // reply would block all other requests.
                                                  while (!stopping && sink.is_writable())
                                                      stopped.wait_for(lock, std::chrono::milliseconds(100));
                                                  return false;
                                              });
                break;
            }
        }
    }
};

TestServer::TestServer(std::string address) : impl_(std::make_unique<Impl>()) {
    impl_->address = std::move(address);
    // The raw pointer stays valid because Impl lives on the heap and the destructor joins the
    // server thread before freeing it.
    auto handler = [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Handle(request, response);
    };
    // The pattern matches every path, so the choice between a scripted reply and 404 is left to
    // Handle.
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", handler);
    impl_->server.Put(".*", handler);
    impl_->server.Delete(".*", handler);
    impl_->server.Patch(".*", handler);
    impl_->server.set_keep_alive_timeout(1);
    // Bound here and not on the thread, so that Port() and BaseUrl() are settled when the
    // constructor returns.
    impl_->port = impl_->server.bind_to_any_port(impl_->address);
    if (impl_->port <= 0) {
        Log::Error("Test server could not bind a port on " + impl_->address);
        return;
    }
    impl_->thread = std::thread([impl = impl_.get()] {
        // The library's connection threads start from this one and inherit the mask: a client
        // hanging up must give EPIPE, not kill the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        impl->server.listen_after_bind();
    });
    // stop() is ignored until the accept loop runs, so the destructor could not end it before.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a server that never starts listening from hanging the test; Running()
    // then tells.
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex: otherwise a handler that had just tested the flag could begin to
        // wait after the notification and miss it. It also comes before stop(), since a handler
        // still stalled would hold up the join.
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    // There is no thread to join when the bind failed.
    if (impl_->thread.joinable()) impl_->thread.join();
}

bool TestServer::Running() const { return impl_->port > 0 && impl_->server.is_running(); }

int TestServer::Port() const { return impl_->port; }

std::string TestServer::BaseUrl() const { return "http://" + impl_->address + ":" + std::to_string(impl_->port); }

std::string TestServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

// Replaces an earlier reply for the same pair. The path is compared exactly and without a query,
// so "/a" also answers "/a?x=1".
void TestServer::Set(std::string method, std::string path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->script[{std::move(method), std::move(path)}] = std::move(reply);
}

// Returns a copy, as handlers may append to the list at any moment.
std::vector<TestServer::Received> TestServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

// The first match wins when a header is repeated. A header present with no value gives an empty
// string, a missing one gives none.
std::optional<std::string> TestServer::Received::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, name)) return value;
    }
    return std::nullopt;
}

}  // namespace engine
