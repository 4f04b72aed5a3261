/*
 * Runs HTTP transfers on one worker thread through libcurl's multi interface and hands the results
 * back by way of MainThreadQueue. Submit pairs a Transfer, which the worker owns, with an
 * HttpRequestState shared with the caller's HttpRequest and the queued closures. The worker
 * prepares the transfer, drives it, turns its outcome into an HttpResult in Finish and posts that
 * in Deliver. Cancel sets a flag and Shutdown moves the generation on; both threads test these
 * before going further, and callbacks are run and released in closures posted to the main thread.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

namespace engine {

struct HttpRequestState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::uint64_t generation = 0;
    // Touched only on the main thread once the request is submitted.
    Http::Callback done;
    Http::Progress progress;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDefaultTimeout{30000};
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// Shutdown bumps this; anything queued for an older generation is dropped unseen.
std::atomic<std::uint64_t> gGeneration{1};

// Asked on both threads: the worker uses it to stop early, and the main thread asks again just
// before a callback, since a request can be cancelled while its closure waits. A request made in
// generation 1 fails here once Shutdown has moved the counter to 2.
bool Deliverable(const HttpRequestState& state) {
    return !state.cancelled.load() && state.generation == gGeneration.load();
}

void Release(HttpRequestState& state) {
    state.done = nullptr;
    state.progress = nullptr;
}

enum class Kind { Body, Image, File };

// What the worker needs for one request. libcurl keeps raw pointers into it (error, upload, the
// object itself), so it lives behind a unique_ptr and must not move or die while its easy handle
// is in the multi handle.
struct Transfer {
    std::shared_ptr<HttpRequestState> state;
    Kind kind = Kind::Body;
    std::string method;
    std::string url;
    HttpOptions options;
    std::string upload;
    std::filesystem::path destination;
    bool wantsProgress = false;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    std::string body;
    std::optional<AtomicFile> file;
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::string refused;  // the address a hop was refused at, under httpsOnly
    Clock::time_point lastProgress{};

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    bool Cancelled() const { return !Deliverable(*state); }
};

// Query strings may carry identifiers; logs keep only scheme, host and path.
std::string ForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

long HttpCode(CURL* easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::uint64_t ContentLength(CURL* easy) {
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}

// Copies the numbers and the shared state into the closure, because the Transfer may be gone by
// the time the main thread runs it.
void PostProgress(Transfer& t, std::uint64_t total) {
    t.lastProgress = Clock::now();
    MainThreadQueue::Post([state = t.state, received = t.received, total] {
        if (Deliverable(*state) && state->progress) state->progress(received, total);
    });
}

// libcurl's write callback, run on the worker inside curl_multi_perform. Returning less than it
// was given makes libcurl end the transfer with a write error; the flags set here tell Finish the
// real cause.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t.Cancelled()) return 0;
    // Tested before anything is stored: with a cap of 100 and 90 received, a chunk of 10 passes
    // and one of 11 ends the transfer.
    if (t.received + n > t.options.maxBodyBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.received += n;
    long code = HttpCode(t.easy);
    // Error pages are kept in memory for the result, never written over a download.
    if (t.kind == Kind::File && code >= 200 && code < 300) {
        if (!t.file->Write({reinterpret_cast<const std::uint8_t*>(data), n})) {
            t.writeFailed = true;
            return 0;
        }
        if (t.wantsProgress && Clock::now() - t.lastProgress >= kProgressInterval) PostProgress(t, ContentLength(t.easy));
    } else {
        t.body.append(data, n);
    }
    return n;
}

struct UrlParts {
    std::string scheme;
    std::string host;  // IPv6 in brackets
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Scheme and host as the transfer will read them; none when url does not parse.
std::optional<UrlParts> ParseUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<UrlParts> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    // With no flags set libcurl does not guess a scheme, so a bare host name gives none. User-info
    // and port are not part of the host it returns.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = UrlParts{Lower(scheme), Lower(host)};
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

// The connected address comes without the brackets that an IPv6 host in a url carries, hence a
// separate test.
bool IsLoopbackIp(std::string_view ip) { return ip == "127.0.0.1" || ip == "::1"; }

// Every hop of an httpsOnly transfer, once connected and before its request goes out: plain
// http must have reached this machine itself, whatever the name said.
int OnConnected(void* user, char* primaryIp, char*, int, int) {
    auto& t = *static_cast<Transfer*>(user);
    char* current = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    std::string url = current != nullptr ? current : "";
    auto parts = ParseUrl(url);
    // https passes whatever address it reached, as the certificate check covers it. Plain http to
    // localhost passes when it connected to this machine and is refused when the name led
    // elsewhere.
    bool allowed = parts && (parts->scheme == "https" ||
                             (parts->scheme == "http" && IsLoopbackHost(parts->host) &&
                              primaryIp != nullptr && IsLoopbackIp(primaryIp)));
    if (allowed) return CURL_PREREQFUNC_OK;
    t.refused = url;
    return CURL_PREREQFUNC_ABORT;
}

// Name and value are joined into one header line, so a line break in either would start another
// header, a null would cut the line short, and a colon in the name would move the split.
bool ValidHeader(const std::pair<std::string, std::string>& header) {
    auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    return !header.first.empty() && header.first.find(':') == std::string::npos &&
           std::none_of(header.first.begin(), header.first.end(), bad) &&
           std::none_of(header.second.begin(), header.second.end(), bad);
}

// Zero or less becomes the default, 30000, because libcurl would read a zero total timeout as no
// limit; 5000 stays 5000.
long Milliseconds(std::chrono::milliseconds value) {
    return static_cast<long>((value.count() > 0 ? value : kDefaultTimeout).count());
}

// Empty on success, otherwise why the request cannot start.
std::string Prepare(Transfer& t) {
    for (const auto& header : t.options.headers) {
        if (!ValidHeader(header)) return "invalid header '" + header.first + "'";
    }
    if (t.options.httpsOnly && !Http::IsHttpsOrLoopback(t.url)) return "refused: not an https address";
    if (t.kind == Kind::File) {
        auto folder = t.destination.parent_path();
        if (!folder.empty() && !Files::CreateFolder(folder)) return "cannot create folder for " + t.destination.string();
        // Created before the transfer starts, so an unwritable destination fails without network
        // traffic, and an empty 2xx answer still has a file to commit.
        t.file = AtomicFile::Create(t.destination);
        if (!t.file) return "cannot write " + t.destination.string();
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr) return "out of memory";
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy from the environment must never see loopback traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t.options.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(t.options.timeout));
    if (t.options.stallTime.count() > 0) {
        // No speed falls below 0, so a limit of 0 would never trip; 1 is the least that notices a
        // dead transfer.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, t.options.stallBytesPerSecond));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.options.stallTime.count()));
    }
    if (t.options.httpsOnly) {
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    }
    // Ends an answer whose announced length is over the cap before its body arrives; OnData counts
    // the bytes when no length was announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

    bool hasContentType = false;
    for (const auto& [name, value] : t.options.headers) {
        hasContentType = hasContentType || curl_strequal(name.c_str(), "Content-Type");
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (t.method == "POST") {
        if (!hasContentType) t.headers = curl_slist_append(t.headers, "Content-Type: application/json");
        t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so upload has to stay unchanged until the transfer
        // ends. The explicit size lets a body hold null bytes or be empty.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.upload.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (t.headers != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return {};
}

// Turns the end of a transfer into a result, on the worker. The flags that OnData and OnConnected
// set come first because libcurl reports those stops only as a write error or an aborted callback,
// which would otherwise end up as ConnectionError. After them, a 404 gives ProtocolError with its
// body kept, while a 200 goes on to be decoded, committed or passed on by kind.
HttpResult Finish(Transfer& t, CURLcode code) {
    HttpResult result;
    result.httpCode = static_cast<int>(HttpCode(t.easy));
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.status = HttpStatus::DataProcessingError;
        result.error = "answer larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (t.writeFailed) {
        result.status = HttpStatus::DataProcessingError;
        result.error = "cannot write " + t.destination.string();
    } else if (!t.refused.empty()) {
        result.status = HttpStatus::ProtocolError;
        result.error = "refused: " + ForLog(t.refused) + " is neither https nor this machine";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        result.status = HttpStatus::ProtocolError;
        result.error = "too many redirects";
    } else if (code != CURLE_OK) {
        result.status = HttpStatus::ConnectionError;
        result.error = t.error[0] != '\0' ? t.error : curl_easy_strerror(code);
    } else if (result.httpCode < 200 || result.httpCode >= 300) {
        result.status = HttpStatus::ProtocolError;
        result.error = "HTTP " + std::to_string(result.httpCode);
        result.body = std::move(t.body);
    } else if (t.kind == Kind::Image) {
        auto decoded = Image::Decode({reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size()}, Image::kMaxRemotePixels);
        if (decoded) {
            result.status = HttpStatus::Success;
            result.image = std::move(decoded.image);
        } else {
            result.status = HttpStatus::DataProcessingError;
            result.error = decoded.error;
        }
    } else if (t.kind == Kind::File) {
        // Only this point, after a complete 2xx answer, puts the download in place; other outcomes
        // reach Discard below uncommitted.
        if (t.file->Commit()) {
            result.status = HttpStatus::Success;
        } else {
            result.status = HttpStatus::DataProcessingError;
            result.error = "cannot write " + t.destination.string();
        }
    } else {
        result.status = HttpStatus::Success;
        result.body = std::move(t.body);
    }
    if (t.file) t.file->Discard();  // no-op after a commit
    return result;
}

void Deliver(Transfer& t, HttpResult result) {
    if (!result.Ok()) Log::Warning("HTTP " + t.method + " " + ForLog(t.url) + " failed: " + result.error);
    if (result.Ok() && t.kind == Kind::File && t.wantsProgress) {
        // Closes the progress at full: 500 bytes received with no announced length report 500 of
        // 500. Posted ahead of the result.
        PostProgress(t, std::max(ContentLength(t.easy), t.received));
    }
    MainThreadQueue::Post([state = t.state, result = std::move(result)]() mutable {
        if (!Deliverable(*state)) {
            Release(*state);
            return;
        }
        // Set before the callback runs, so Active() is already false inside it.
        state->finished = true;
        // Moved out first, so that Release can clear the state, captures included, while the
        // callback can still run.
        auto done = std::move(state->done);
        Release(*state);
        if (done) done(std::move(result));
    });
}

// Drops the callbacks of a request that will not complete, on the thread that owns them.
void Abandon(const std::shared_ptr<HttpRequestState>& state) {
    MainThreadQueue::Post([state] { Release(*state); });
}

// Owns the one thread that touches the easy handles, and the multi handle that drives them.
// Submit, Wake and Stop are called from other threads and reach it through incoming_, stopping_
// and curl_multi_wakeup. The thread starts with the first Submit, and again with the first one
// after a Stop.
class Worker {
public:
    Worker() {
        // Statics the worker thread uses must outlive this one, so they are made first.
        MainThreadQueue::Pending();
        Log::Debug("HTTP worker ready");
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }

    ~Worker() { Stop(); }

    void Submit(std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            multi_ = curl_multi_init();
            curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 8L);
            curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        incoming_.push_back(std::move(transfer));
        // Ends a poll in progress, or makes the next one return at once, so the request does not
        // wait out the poll's timeout.
        curl_multi_wakeup(multi_);
    }

    void Wake() {
        std::lock_guard lock(mutex_);
        if (multi_ != nullptr) curl_multi_wakeup(multi_);
    }

    // Moving the thread out under the lock makes a second Stop return at once. The join happens
    // without the lock, since Run takes it on each turn and could not see stopping_ otherwise.
    void Stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
            curl_multi_wakeup(multi_);
            thread = std::move(thread_);
        }
        thread.join();
        std::lock_guard lock(mutex_);
        for (auto& t : incoming_) Abandon(t->state);
        incoming_.clear();
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

private:
    void Run() {
        // A peer closing a TLS connection must give EPIPE here, not kill the game.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        std::vector<std::unique_ptr<Transfer>> active;
        while (true) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) Start(std::move(t), active);
            DropCancelled(active);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->easy == message->easy_handle; });
                if (it == active.end()) continue;
                // Read now, because removing the handle makes message invalid.
                CURLcode code = message->data.result;
                curl_multi_remove_handle(multi_, (*it)->easy);
                // A transfer cancelled midway may end with the write error OnData caused; that is
                // dropped, not reported.
                if (!(*it)->Cancelled()) {
                    Deliver(**it, Finish(**it, code));
                } else {
                    Abandon((*it)->state);
                }
                active.erase(it);
            }
            // Sleeps until a socket is ready, a libcurl timeout is due, Submit, Wake or Stop wakes
            // it, or a second has passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) {
            curl_multi_remove_handle(multi_, t->easy);
            Abandon(t->state);
        }
    }

    // Takes over one request: it ends up in active, or is abandoned or delivered as failed, and on
    // those last paths its Transfer is destroyed on return.
    void Start(std::unique_ptr<Transfer> t, std::vector<std::unique_ptr<Transfer>>& active) {
        if (t->Cancelled()) {
            Abandon(t->state);
            return;
        }
        std::string problem = Prepare(*t);
        if (problem.empty() && curl_multi_add_handle(multi_, t->easy) != CURLM_OK) problem = "cannot start";
        if (!problem.empty()) {
            HttpResult result;
            result.status = t->kind == Kind::File ? HttpStatus::DataProcessingError : HttpStatus::ConnectionError;
            result.error = problem;
            Deliver(*t, std::move(result));
            return;
        }
        active.push_back(std::move(t));
    }

    // Runs before each curl_multi_perform, so a cancelled request stops after the wake-up even
    // when no data arrives to bring OnData into play. The handle is removed first because erasing
    // destroys the Transfer and its easy handle.
    void DropCancelled(std::vector<std::unique_ptr<Transfer>>& active) {
        std::erase_if(active, [this](const std::unique_ptr<Transfer>& t) {
            if (!t->Cancelled()) return false;
            curl_multi_remove_handle(multi_, t->easy);
            Abandon(t->state);
            return true;
        });
    }

    std::mutex mutex_;
    std::thread thread_;
    CURLM* multi_ = nullptr;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> incoming_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

HttpRequest Submit(Kind kind, std::string method, std::string url, Http::Callback done, HttpOptions options,
                   Http::Progress progress = {}, std::filesystem::path destination = {}, std::string upload = {}) {
    auto state = std::make_shared<HttpRequestState>();
    state->generation = gGeneration.load();
    state->done = std::move(done);
    state->progress = std::move(progress);

    auto t = std::make_unique<Transfer>();
    t->state = state;
    t->kind = kind;
    t->method = std::move(method);
    t->url = std::move(url);
    t->options = std::move(options);
    t->upload = std::move(upload);
    t->destination = std::move(destination);
    // Noted before the worker gets the transfer, as state->progress is for the main thread alone
    // from then on.
    t->wantsProgress = static_cast<bool>(state->progress);
    TheWorker().Submit(std::move(t));
    return HttpRequest(state);
}

}  // namespace

void HttpRequest::Cancel() {
    // The exchange makes repeated calls do nothing. The callbacks stay in the state for a posted
    // closure to release; the flag alone keeps them from running.
    if (!state_ || state_->cancelled.exchange(true)) return;
    TheWorker().Wake();
}

bool HttpRequest::Active() const { return state_ && !state_->finished && Deliverable(*state_); }

HttpRequest Http::Get(std::string url, Callback done, Options options) {
    return Submit(Kind::Body, "GET", std::move(url), std::move(done), std::move(options));
}

HttpRequest Http::GetImage(std::string url, Callback done, Options options) {
    return Submit(Kind::Image, "GET", std::move(url), std::move(done), std::move(options));
}

HttpRequest Http::Download(std::string url, std::filesystem::path destination, Callback done, Progress progress,
                           Options options) {
    return Submit(Kind::File, "GET", std::move(url), std::move(done), std::move(options), std::move(progress),
                  std::move(destination));
}

HttpRequest Http::PostJson(std::string url, const Json::Value& body, Callback done, Options options) {
    return Submit(Kind::Body, "POST", std::move(url), std::move(done), std::move(options), {}, {}, Json::Write(body));
}

HttpRequest Http::Post(std::string url, std::string body, Callback done, Options options) {
    return Submit(Kind::Body, "POST", std::move(url), std::move(done), std::move(options), {}, {}, std::move(body));
}

bool Http::IsHttpsOrLoopback(std::string_view url) {
    // The whole host is compared, so localhost with port 8080 is accepted, while a longer name
    // that merely begins with localhost is not.
    auto parts = ParseUrl(std::string(url));
    return parts && (parts->scheme == "https" || (parts->scheme == "http" && IsLoopbackHost(parts->host)));
}

void Http::Shutdown() {
    // Comes first, so completions already queued turn stale and running transfers are cut off
    // while Stop waits for the worker.
    ++gGeneration;
    TheWorker().Stop();
}

}  // namespace engine
