/*
 * Runs the HTTP client against a small server in the same process, which plays back prepared
 * answers and records what it received. Results travel through the main-thread queue, so a test
 * sees one only while it drains; Await starts a request and drains until its callback has run. The
 * tests cover outcomes, limits, downloads, cancelling, shutdown, stalls and the https rule.
 * Several compare elapsed time with the server's delay, so the two have to be changed together.
 */
#include "engine/net/Http.h"

#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/net/TestServer.h"

#include "tests/engine/io/TempFolder.h"
#include "tests/engine/net/Await.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Behaviour = TestServer::Behaviour;
using test::Await;

// Makes the same bytes for the same size, so the expected body can be built again instead of
// stored. The values include NUL and bytes above 127, which shows that bodies are handled as
// binary.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    // Keeps the low eight bits: index 1 gives 7919 >> 3 = 989, stored as 221, and index 2 gives
    // 1979, stored as 187.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

// Sorted because a directory iterator promises no order. Lists whatever is in the folder, so a
// leftover partial download shows up as an extra name.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()); }
    // Requests are stopped first and the queue emptied second, so nothing they queued runs in the
    // next test. The server is still alive at this point, as members are destroyed after TearDown.
    void TearDown() override {
        Http::Shutdown();
        MainThreadQueue::Drain();
    }

    // Empty only if no callback came within Await's ten seconds; a failed request still gives a
    // result. Await drops the request handle at once, so letting go of a handle does not cancel.
    std::optional<HttpResult> Get(const std::string& path, HttpOptions options = {}) {
        return Await([&](Http::Callback done) { return Http::Get(server_.Url(path), std::move(done), options); });
    }

    TestServer server_;
};

TEST_F(HttpTest, OutcomesOfAGet) {
    server_.Set("GET", "/ok", {.body = "hello"});
    server_.Set("GET", "/empty", {.status = 204});
    server_.Set("GET", "/missing", {.status = 404, .body = "no such page"});
    server_.Set("GET", "/broken", {.status = 500});
    server_.Set("GET", "/drop", {.behaviour = Behaviour::Drop});
    server_.Set("GET", "/slow", {.body = "late", .delay = 3s});
    server_.Set("GET", "/cut", {.body = Bytes(1000), .behaviour = Behaviour::Truncate});
    server_.Set("GET", "/moved", {.status = 302, .headers = {{"Location", "/ok"}}});
    server_.Set("GET", "/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
    server_.Set("GET", "/nowhere", {.status = 302});
    server_.Set("GET", "/big", {.body = Bytes(2000)});
    server_.Set("GET", "/big-chunked", {.body = Bytes(2000), .chunked = true});
    server_.Set("GET", "/fits", {.body = Bytes(1000), .chunked = true});

    HttpOptions shortTimeout;
    // A tenth of the delay of "/slow", so the client has to give up long before the answer comes.
    shortTimeout.timeout = 300ms;
    HttpOptions smallCap;
    // The limit is inclusive: "/fits" has exactly 1000 bytes and passes. The 2000-byte body is
    // sent both plain and chunked, because a chunked answer does not announce its length.
    smallCap.maxBodyBytes = 1000;

    struct Case {
        const char* path;
        HttpOptions options;
        HttpStatus status;
        int httpCode;
        std::string body;
    };
    // The code is 0 when no status line arrived, as for "/drop" and "/slow". "/cut" did get its
    // 200 before the body broke off, so the code is kept but the partial body is not handed over.
    const Case cases[] = {
        {"/ok", {}, HttpStatus::Success, 200, "hello"},
        {"/empty", {}, HttpStatus::Success, 204, ""},
        {"/missing", {}, HttpStatus::ProtocolError, 404, "no such page"},
        {"/broken", {}, HttpStatus::ProtocolError, 500, ""},
        {"/drop", {}, HttpStatus::ConnectionError, 0, ""},
        {"/slow", shortTimeout, HttpStatus::ConnectionError, 0, ""},
        {"/cut", {}, HttpStatus::ConnectionError, 200, ""},
        {"/moved", {}, HttpStatus::Success, 200, "hello"},
        {"/loop", {}, HttpStatus::ProtocolError, 302, ""},
        {"/nowhere", {}, HttpStatus::ProtocolError, 302, ""},
        {"/big", smallCap, HttpStatus::DataProcessingError, 200, ""},
        {"/big-chunked", smallCap, HttpStatus::DataProcessingError, 200, ""},
        {"/fits", smallCap, HttpStatus::Success, 200, Bytes(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto started = std::chrono::steady_clock::now();
        auto result = Get(c.path, c.options);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.status) << result->error;
        EXPECT_EQ(result->httpCode, c.httpCode);
        EXPECT_EQ(result->body, c.body);
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(result->error.empty(), c.status == HttpStatus::Success) << result->error;
        // Below the three seconds of "/slow", so waiting for the late answer would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
    // The first request and five redirects make six visits to "/loop"; the result is then the last
    // 302, as a protocol error.
    auto requests = server_.Requests();
    // Five redirects are followed, then the request gives up.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/loop"; }), 6);
}

TEST_F(HttpTest, RefusedConnectionIsAConnectionError) {
    std::string closed;
    {
        // Lives just long enough to give an address that was real; once the block ends nothing
        // listens on that port.
        TestServer gone;
        closed = gone.Url("/");
    }
    auto result = Await([&](Http::Callback done) { return Http::Get(closed, std::move(done)); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, HttpStatus::ConnectionError);
    EXPECT_EQ(result->httpCode, 0);
}

TEST_F(HttpTest, CallbacksRunOnTheDrainingThreadAndManyRequestsCanFly) {
    // The delay keeps the requests open long enough to overlap.
    server_.Set("GET", "/ok", {.body = "hello", .delay = 50ms});
    constexpr int kRequests = 12;
    int done = 0;
    bool offThread = false;
    auto main = std::this_thread::get_id();
    for (int i = 0; i < kRequests; ++i) {
        // The callback captures locals by reference, which holds because the test waits below for
        // all twelve. The counter needs no lock, since callbacks run on the thread that drains.
        Http::Get(server_.Url("/ok"), [&](HttpResult result) {
            EXPECT_TRUE(result.Ok()) << result.error;
            offThread = offThread || std::this_thread::get_id() != main;
            ++done;
        });
    }
    EXPECT_TRUE(test::DrainUntil([&] { return done == kRequests; }));
    EXPECT_FALSE(offThread);
}

TEST_F(HttpTest, ImagesAreDecodedOrRejected) {
    // Four bytes per pixel, so 3 × 2 pixels take 24 bytes.
    Image picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0x7F)};
    auto png = *Image::EncodePng(picture);
    server_.Set("GET", "/picture.png", {.body = std::string(png.begin(), png.end()), .contentType = "image/png"});
    server_.Set("GET", "/garbage.png", {.contentType = "image/png", .behaviour = Behaviour::Garbage});
    server_.Set("GET", "/gone.png", {.status = 404});

    auto image = [&](const char* path) {
        return Await([&](Http::Callback done) { return Http::GetImage(server_.Url(path), std::move(done)); });
    };
    auto good = image("/picture.png");
    ASSERT_TRUE(good && good->Ok()) << (good ? good->error : "no result");
    ASSERT_TRUE(good->image.has_value());
    EXPECT_EQ(good->image->width, 3);
    // PNG is lossless, so the pixels must come back exactly, alpha included.
    EXPECT_EQ(good->image->pixels, picture.pixels);

    auto garbage = image("/garbage.png");
    ASSERT_TRUE(garbage.has_value());
    // The transfer itself went well, hence the code 200; it is the decoding that fails, and no
    // image is handed over.
    EXPECT_EQ(garbage->status, HttpStatus::DataProcessingError);
    EXPECT_EQ(garbage->httpCode, 200);
    EXPECT_FALSE(garbage->image.has_value());
    EXPECT_FALSE(garbage->error.empty());

    auto gone = image("/gone.png");
    ASSERT_TRUE(gone.has_value());
    // The status code decides before the body is looked at, so a missing picture is not reported
    // as a damaged one.
    EXPECT_EQ(gone->status, HttpStatus::ProtocolError);
    EXPECT_EQ(gone->httpCode, 404);
}

TEST_F(HttpTest, PostSendsJsonAndHeaders) {
    // Registered without the query, which the server splits off and records separately.
    server_.Set("POST", "/events", {.status = 201, .body = R"({"stored": true})", .contentType = "application/json"});
    Json::Value body = {{"event", "level-complete"}, {"stars", 3}};
    HttpOptions options;
    options.headers = {{"X-Session", "abc123"}};

    auto result = Await([&](Http::Callback done) {
        return Http::PostJson(server_.Url("/events?v=2"), body, std::move(done), options);
    });
    ASSERT_TRUE(result && result->Ok()) << (result ? result->error : "no result");
    EXPECT_EQ(result->httpCode, 201);
    // Compared as parsed values, so spacing and key order do not matter.
    EXPECT_EQ(Json::Parse(result->body).value, (Json::Value{{"stored", true}}));

    auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& got = requests[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/events");
    EXPECT_EQ(got.query, "v=2");
    // Header names are matched without regard to case, here in lower case and below in upper case.
    EXPECT_EQ(got.Header("content-type"), "application/json");
    EXPECT_EQ(got.Header("X-SESSION"), "abc123");
    EXPECT_EQ(Json::Parse(got.body).value, body);
}

TEST_F(HttpTest, PostSendsItsBodyAsGivenEvenWhenEmpty) {
    server_.Set("POST", "/raw", {.body = "ok"});
    // The odd spacing would be lost if the text were parsed and written again, so it shows that
    // the body is passed through untouched.
    for (std::string body : {std::string(R"({ "a" :1 })"), std::string()}) {
        auto result = Await([&](Http::Callback done) { return Http::Post(server_.Url("/raw"), body, std::move(done)); });
        ASSERT_TRUE(result && result->Ok()) << (result ? result->error : "no result");
    }
    // Each request finished before the next began, so the records are in the order of the loop.
    auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, R"({ "a" :1 })");
    EXPECT_EQ(requests[1].body, "");
    // The content type is sent even when there is no body.
    EXPECT_EQ(requests[1].Header("content-type"), "application/json");
}

TEST_F(HttpTest, HeadersThatCouldSplitTheRequestAreRefused) {
    HttpOptions options;
    // Carriage return and line feed end a header line, so this value would add a Host header of
    // its own.
    options.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
    auto result = Await([&](Http::Callback done) { return Http::Get(server_.Url("/ok"), std::move(done), options); });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->Ok());
    // The refusal comes before anything is sent: the server has not even seen a request for an
    // unknown path.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpTest, DownloadWritesTheFileAtomicallyWithProgress) {
    test::TempFolder temp;
    // 3 << 20 is 3,145,728 bytes, large enough to arrive in many pieces.
    auto content = Bytes(3 << 20);
    server_.Set("GET", "/pack.zip", {.body = content});
    // The "downloads" folder does not exist yet, so the download has to create it.
    auto target = temp / "downloads/pack.zip";

    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    auto result = Await([&](Http::Callback done) {
        return Http::Download(server_.Url("/pack.zip"), target, std::move(done),
                              [&](std::uint64_t received, std::uint64_t total) { progress.emplace_back(received, total); });
    });
    ASSERT_TRUE(result && result->Ok()) << (result ? result->error : "no result");
    auto written = Files::ReadBytes(target);
    ASSERT_TRUE(written.has_value());
    // Compared inside EXPECT_TRUE, so that a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(std::string(written->begin(), written->end()) == content);
    // Whatever file was used while receiving must be gone or renamed by the time the callback
    // runs.
    EXPECT_EQ(FolderNames(target.parent_path()), std::vector<std::string>{"pack.zip"});

    ASSERT_FALSE(progress.empty());
    // The last report equals the full size on both counts, so a progress bar ends at 100 percent.
    EXPECT_EQ(progress.back().first, content.size());
    EXPECT_EQ(progress.back().second, content.size());
    // Progress may repeat a value but must not go back.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(HttpTest, FailedDownloadKeepsTheOldFile) {
    test::TempFolder temp;
    auto target = temp / "pack.zip";
    // The target exists beforehand, so writing straight into it would be noticed even if the
    // failure came later.
    ASSERT_TRUE(Files::WriteText(target, "old"));
    server_.Set("GET", "/missing", {.status = 404, .body = "not here"});
    server_.Set("GET", "/cut", {.body = Bytes(100000), .behaviour = Behaviour::Truncate});
    server_.Set("GET", "/drop", {.behaviour = Behaviour::Drop});
    server_.Set("GET", "/big", {.body = Bytes(5000), .chunked = true});
    HttpOptions smallCap;
    smallCap.maxBodyBytes = 1000;

    struct Case {
        const char* path;
        HttpOptions options;
        HttpStatus status;
        std::string body;  // an error page comes back in the result, never into the file
    };
    const Case cases[] = {
        {"/missing", {}, HttpStatus::ProtocolError, "not here"},
        {"/cut", {}, HttpStatus::ConnectionError, ""},
        {"/drop", {}, HttpStatus::ConnectionError, ""},
        {"/big", smallCap, HttpStatus::DataProcessingError, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = Await([&](Http::Callback done) {
            // The empty braces stand for no progress callback, which is allowed.
            return Http::Download(server_.Url(c.path), target, std::move(done), {}, c.options);
        });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.status) << result->error;
        EXPECT_EQ(result->body, c.body);
        EXPECT_EQ(Files::ReadText(target).value_or(""), "old");
        // All rows share this folder, so a partial file left by any failure would be seen here.
        EXPECT_EQ(FolderNames(temp.Path()), std::vector<std::string>{"pack.zip"});
    }
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    test::TempFolder temp;
    server_.Set("GET", "/slow", {.body = Bytes(1000), .delay = 500ms});
    int calls = 0;
    auto count = [&](HttpResult) { ++calls; };
    // Shares the counter with the result callback, so a late progress report also counts as a
    // call.
    auto countProgress = [&](std::uint64_t, std::uint64_t) { ++calls; };

    auto slow = Http::Get(server_.Url("/slow"), count);
    auto download = Http::Download(server_.Url("/slow"), temp / "file", count, countProgress);
    EXPECT_TRUE(slow.Active());
    slow.Cancel();
    download.Cancel();
    // A handle turns inactive as soon as Cancel returns, without a drain.
    EXPECT_FALSE(slow.Active());

    // More than twice the server's delay, so an answer that slipped through would have arrived by
    // now.
    test::DrainFor(1200ms);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));  // no partial download left behind
}

TEST_F(HttpTest, CancelWinsOverAResultAlreadyQueued) {
    server_.Set("GET", "/ok", {.body = "hello"});
    // Starts from an empty queue, so anything pending later belongs to this request.
    MainThreadQueue::Drain();
    int calls = 0;
    auto request = Http::Get(server_.Url("/ok"), [&](HttpResult) { ++calls; });
    // Wait, without draining, until the worker has queued the result for the main thread.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (MainThreadQueue::Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    // Without this a timeout in the wait would let the test pass without ever reaching the case it
    // is about.
    ASSERT_GT(MainThreadQueue::Pending(), 0u);
    request.Cancel();
    // The queued entry may still be taken off here, but it has to notice the cancel and leave the
    // callback alone.
    MainThreadQueue::Drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, ShutdownCancelsEverythingAndLaterRequestsStillWork) {
    server_.Set("GET", "/slow", {.body = "late", .delay = 2s});
    server_.Set("GET", "/ok", {.body = "hello"});
    int calls = 0;
    auto request = Http::Get(server_.Url("/slow"), [&](HttpResult) { ++calls; });

    auto started = std::chrono::steady_clock::now();
    Http::Shutdown();
    // The answer takes two seconds, so returning within one shows that Shutdown breaks off the
    // transfer and does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(request.Active());
    test::DrainFor(300ms);
    EXPECT_EQ(calls, 0);

    // The client starts up again by itself; no call is needed after Shutdown.
    auto result = Get("/ok");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Ok()) << result->error;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A stalled answer fails after the stall time, long before the overall limit, whether it stops
// before the headers or halfway through the body; a download keeps no partial file.
TEST_F(HttpTest, AStallFailsTheRequestWithinTheStallTime) {
    // The delay is as long as the overall timeout, so only the stall time can end this request
    // early.
    server_.Set("GET", "/mute", {.body = "late", .delay = 20s});
    server_.Set("GET", "/halfway", {.body = Bytes(6), .behaviour = Behaviour::Stall});
    HttpOptions options;
    options.timeout = 20s;
    options.stallTime = 1s;
    test::TempFolder folder;
    for (const char* path : {"/mute", "/halfway"}) {
        SCOPED_TRACE(path);
        auto started = std::chrono::steady_clock::now();
        auto result = Get(path, options);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, HttpStatus::ConnectionError);
        // The bound leaves a slow machine plenty of room above the one-second stall time and is
        // still far from the overall limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 8s) << "well within the 20 s limit";

        // Both paths use the same file name, and the folder has to be empty again after each.
        auto file = folder.Path() / "file.bin";
        auto download = Await([&](Http::Callback done) {
            return Http::Download(server_.Url(path), file, std::move(done), {}, options);
        });
        ASSERT_TRUE(download.has_value());
        EXPECT_EQ(download->status, HttpStatus::ConnectionError);
        EXPECT_TRUE(FolderNames(folder.Path()).empty());
    }
}

TEST(HttpAddressTest, OnlyHttpsOrPlainHttpToThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://cdn.example.com/a/b.bundle", true},
        {"HTTPS://cdn.example.com", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST:1/x", true},
        {"http://[::1]:99/x", true},
        {"http://localhost:1@127.0.0.2:80/x", false},
        {"http://127.0.0.1@cdn.example.com/", false},
        {"http://127.0.0.1:1@cdn.example.com:80/", false},
        {"http://cdn.example.com/127.0.0.1", false},
        {"http://cdn.example.com?localhost", false},
        {"http://127.0.0.1.cdn.example.com/", false},
        {"http://localhost.cdn.example.com/", false},
        {"http://127.0.0.2/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/x", false},
        {"//127.0.0.1/x", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(Http::IsHttpsOrLoopback(url), allowed) << url;
}

// Under httpsOnly an address or redirect to another host over plain http is refused before any
// request reaches it; a redirect that stays on this machine is followed.
TEST_F(HttpTest, HttpsOnlyHoldsForTheAddressAndEveryRedirect) {
    // Also a loopback address, but not one the rule accepts, so it can play the foreign host
    // without leaving the machine.
    TestServer other("127.0.0.2");
    if (!other.Running()) GTEST_SKIP() << "no second loopback address";
    other.Set("GET", "/file", {.body = "elsewhere"});
    // Reads like localhost at first sight, but the real host is the second server, which would
    // answer if the request got through.
    std::string userInfoTrick = "http://localhost:1@127.0.0.2:" + std::to_string(other.Port()) + "/file";
    server_.Set("GET", "/ok", {.body = "hello"});
    server_.Set("GET", "/here", {.status = 302, .headers = {{"Location", "/ok"}}});
    server_.Set("GET", "/away", {.status = 302, .headers = {{"Location", other.Url("/file")}}});
    server_.Set("GET", "/trick", {.status = 301, .headers = {{"Location", userInfoTrick}}});
    HttpOptions strict;
    strict.httpsOnly = true;

    struct Case {
        std::string url;
        HttpOptions options;
        // Tells where the refusal happened: a refused address is a connection error, since nothing
        // was sent, while a refused redirect is a protocol error, since the first server did
        // answer.
        HttpStatus status;
    };
    const Case cases[] = {
        {server_.Url("/here"), strict, HttpStatus::Success},
        {server_.Url("/away"), strict, HttpStatus::ProtocolError},
        {server_.Url("/trick"), strict, HttpStatus::ProtocolError},
        {other.Url("/file"), strict, HttpStatus::ConnectionError},
        {userInfoTrick, strict, HttpStatus::ConnectionError},
        {server_.Url("/away"), {}, HttpStatus::Success},  // without the rule, as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The second server keeps its records across rows, so each row compares with the count
        // before it.
        std::size_t before = other.Requests().size();
        auto result = Await([&](Http::Callback done) { return Http::Get(c.url, std::move(done), c.options); });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.status) << result->error;
        // The last row runs without the rule and is meant to reach the other server, so its count
        // may grow.
        if (c.options.httpsOnly) {
            EXPECT_EQ(other.Requests().size(), before);
        }
    }
}

}  // namespace
}  // namespace engine
