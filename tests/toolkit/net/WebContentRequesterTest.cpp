/*
 * Sends real HTTP requests to a local test server and records the events the requester raises.
 * Requests complete in their own time and their results are raised while frames run, so tests
 * send, run frames until enough events or log lines have come, and then compare. Text and post
 * requests raise success or failure, whereas a picture raises an event on success and just logs an
 * error otherwise. The fixture collects events in one list, which tests with several rounds clear
 * in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Image.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/net/Http.h"
#include "engine/net/TestServer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "frame/storage/AppStorage.h"
#include "toolkit/net/WebContentRequester.h"

using namespace std::chrono_literals;
using toolkit::WebContentRequester;
using Behaviour = engine::TestServer::Behaviour;

namespace webtest {

// A scene listener of the requester's text event.
class TextListener : public engine::Component {
    ENGINE_REFLECT(TextListener);

public:
    std::vector<std::string> heard;
    void OnText(const std::string& text) { heard.push_back(text); }
};

// The template below refers to the listener by this type string and to its method by this name.
ENGINE_REGISTER(TextListener, "ToolkitTests.TextListener") { t.Method("OnText", &TextListener::OnText); }

}  // namespace webtest

namespace {

using webtest::TextListener;

class WebContentRequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // Without a running server the requests below could fail for the wrong reason, so setup
        // stops here.
        ASSERT_TRUE(server.Running());
        requester = engine::Object::Create("Requester").AddComponent<WebContentRequester>();
        Listen(requester);
    }
    void TearDown() override {
        frame::AppStorage::SetDomain("");
        // Requests are shut down first and the queue for the main thread is emptied next, so no
        // late result is left to run after the engine is reset. The listeners write into this
        // fixture and must not be called once it is gone.
        engine::Http::Shutdown();
        engine::MainThreadQueue::Drain();
        engine::Engine::Reset();
    }

    // Every event of r, in the order raised, as "ok:<body>", "fail" or "picture:<address>".
    void Listen(engine::Ref<WebContentRequester> r) {
        r->OnRequestSuccess().AddListener([this](const std::string& body) { events.push_back("ok:" + body); });
        r->OnRequestFail().AddListener([this] { events.push_back("fail"); });
        r->OnTextureRequestSuccess().AddListener(
            [this](const std::string& url, const std::shared_ptr<engine::Texture>& texture) {
                events.push_back("picture:" + url);
                picture = texture;
            });
    }

    // Frames, each a millisecond or more apart, until done() holds; false after 5 s.
    template <typename F>
    static bool FramesUntil(F done) {
        auto until = std::chrono::steady_clock::now() + 5s;
        // The condition is tested before the first frame, so one that already holds costs nothing.
        // The limit turns a lost result into a failed test instead of an endless wait.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::Engine::Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool EventsReach(size_t count) {
        return FramesUntil([&] { return events.size() >= count; });
    }
    // Runs frames for a fixed time, for tests that must show that nothing more arrives.
    static void FramesFor(std::chrono::milliseconds period) {
        auto until = std::chrono::steady_clock::now() + period;
        while (std::chrono::steady_clock::now() < until) {
            engine::Engine::Frame();
            std::this_thread::sleep_for(1ms);
        }
    }

    static std::string Png(int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width * height * 4), 200);
        auto bytes = engine::Image::EncodePng(image);
        // A failed encoding gives an empty body, which then shows up in the test as a picture that
        // does not load.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    engine::TestServer server;
    engine::Ref<WebContentRequester> requester;
    std::vector<std::string> events;
    std::shared_ptr<engine::Texture> picture;
};

TEST_F(WebContentRequesterTest, TextGetRaisesTheBodyAndLogsItUnderItsLabel) {
    struct Case {
        const char* path;
        const char* body;
        const char* firstLine;  // the label is the address's last segment
    };
    // An address that ends in a slash has an empty last segment, so its log line starts with the
    // colon. An empty body is still a success and raises an event with empty text.
    const Case cases[] = {
        {"/parents/android/meta.json", R"({"data": "content.json"})", "meta.json:\nReceived: {\"data\": \"content.json\"}"},
        {"/parents/", "folder", ":\nReceived: folder"},
        {"/empty", "", "empty:\nReceived: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events.clear();
        server.Set("GET", c.path, {.body = c.body});
        engine::LogCapture log;
        requester->SendRequest(server.Url(c.path));
        EXPECT_TRUE(events.empty());  // never inside the call
        ASSERT_TRUE(EventsReach(1));
        EXPECT_EQ(events, (std::vector<std::string>{std::string("ok:") + c.body}));
        EXPECT_TRUE(log.Contains(c.firstLine));
        EXPECT_TRUE(log.Contains(std::string("GET response: ") + c.body));
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
    }
}

TEST_F(WebContentRequesterTest, FailedGetsRaiseFailAndLogTheirKindOfError) {
    server.Set("GET", "/gone.json", {.status = 404, .body = "no such file"});
    server.Set("GET", "/dropped.json", {.behaviour = Behaviour::Drop});
    server.Set("GET", "/cut.json", {.body = std::string(400, 'x'), .behaviour = Behaviour::Truncate});
    struct Case {
        std::string url;
        const char* logged;
    };
    std::string nobody;
    {
        // The server lives just long enough to provide an address. When the block ends its port
        // closes, so a request to it is refused.
        engine::TestServer closed;  // its port refuses once it is gone
        nobody = closed.Url("/offline.json");
    }
    // An answer with a failing status is logged as an HTTP error with its code. A refused, dropped
    // or cut-off connection has no complete answer and is logged as a plain error.
    const Case cases[] = {
        {nobody, "offline.json: Error: "},
        {server.Url("/gone.json"), "gone.json: HTTP Error: HTTP 404"},
        {server.Url("/dropped.json"), "dropped.json: Error: "},
        {server.Url("/cut.json"), "cut.json: Error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        events.clear();
        engine::LogCapture log;
        requester->SendRequest(c.url);
        ASSERT_TRUE(EventsReach(1));
        EXPECT_EQ(events, (std::vector<std::string>{"fail"}));
        bool found = false;
        // Searching backwards from position 0 can match just at the start of a line, so the label
        // and the kind of error must open it.
        for (const auto& line : log.Lines())
            found = found || (line.level == engine::LogLevel::Error && line.text.rfind(c.logged, 0) == 0);
        EXPECT_TRUE(found);
        EXPECT_FALSE(log.ContainsPart("GET response"));
    }
}

TEST_F(WebContentRequesterTest, ARequestWithoutAnswerEndsAtTheTimeOut) {
    // The 20 s delay is far beyond both the 300 ms time-out and the 5 s limit on waiting, so a
    // late answer cannot pass for the time-out.
    server.Set("GET", "/held.json", {.body = "late", .delay = 20s});
    server.Set("GET", "/held.png", {.body = Png(1, 1), .delay = 20s});
    server.Set("POST", "/held", {.body = "late", .delay = 20s});
    requester->SetTimeout(300ms);
    engine::LogCapture log;
    requester->SendRequest(server.Url("/held.json"));
    requester->SendPostRequest(server.Url("/held"), "{}");
    // The picture request returns something to wait on, which is dropped here on purpose; the
    // outcome is read from the log instead.
    engine::Forget(requester->GetTextureRequest(server.Url("/held.png")));
    ASSERT_TRUE(EventsReach(2));
    EXPECT_EQ(events, (std::vector<std::string>{"fail", "fail"}));
    EXPECT_TRUE(log.ContainsPart("held.json: Error: "));
    // The picture fails quietly towards its listeners: an error line, no event.
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Error) >= 3; }));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WebContentRequesterTest, PictureRaisesItsAddressAndThePicture) {
    server.Set("GET", "/img/a/b.png", {.body = Png(2, 3), .contentType = "image/png"});
    server.Set("GET", "/img/bad.png", {.body = "not a picture", .contentType = "image/png"});
    // DownloadImage takes a path relative to this domain: /img and a/b.png combine to
    // /img/a/b.png, and the event carries the full address.
    frame::AppStorage::SetDomain(server.Url("/img"));
    engine::LogCapture log;
    requester->DownloadImage("a/b.png");
    ASSERT_TRUE(EventsReach(1));
    const std::string address = server.Url("/img/a/b.png");
    EXPECT_EQ(events, (std::vector<std::string>{"picture:" + address}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Height(), 3);
    EXPECT_TRUE(log.Contains("GET Texture response: " + address));

    events.clear();
    requester->DownloadImage("bad.png");
    // The error line marks the moment the bad picture was given up. The extra 50 ms of frames then
    // leave time for an unwanted event to appear.
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Error) >= 1; }));
    FramesFor(50ms);
    EXPECT_TRUE(events.empty());  // neither a picture nor a failure event
}

TEST_F(WebContentRequesterTest, PostSendsTheTextAsJsonAndRaisesTheReply) {
    server.Set("POST", "/apps/ab-testing/success", {.body = R"({"ok": true})", .contentType = "application/json"});
    server.Set("POST", "/broken", {.status = 500, .body = "oops"});
    const std::string url = server.Url("/apps/ab-testing/success");
    engine::LogCapture log;
    requester->SendPostRequest(url, R"({"experiment_key":"a", "variant_key":"b"})");
    // An empty text is still sent, with the same JSON content type, and gets its reply like the
    // other.
    requester->SendPostRequest(url, "");
    ASSERT_TRUE(EventsReach(2));
    EXPECT_EQ(events, (std::vector<std::string>{R"(ok:{"ok": true})", R"(ok:{"ok": true})"}));
    EXPECT_TRUE(log.Contains("POST path: " + url));
    EXPECT_TRUE(log.Contains(R"(POST data: {"experiment_key":"a", "variant_key":"b"})"));
    EXPECT_TRUE(log.Contains(R"(POST response: {"ok": true})"));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::vector<std::string> bodies{requests[0].body, requests[1].body};
    // The two posts run side by side and may reach the server in either order, so the bodies are
    // sorted; the empty one sorts first.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"", R"({"experiment_key":"a", "variant_key":"b"})"}));
    for (const auto& r : requests) EXPECT_EQ(r.Header("Content-Type"), "application/json");

    events.clear();
    requester->SendPostRequest(server.Url("/broken"), "{}");
    ASSERT_TRUE(EventsReach(1));
    EXPECT_EQ(events, (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(log.Contains("HTTP 500"));
}

TEST_F(WebContentRequesterTest, SimultaneousRequestsRaiseInTheOrderTheyComplete) {
    // The slow request is sent first but answered 400 ms later, so events kept in sending order
    // would come out the other way round.
    server.Set("GET", "/slow", {.body = "slow", .delay = 400ms});
    server.Set("GET", "/fast", {.body = "fast"});
    requester->SendRequest(server.Url("/slow"));
    requester->SendRequest(server.Url("/fast"));
    ASSERT_TRUE(EventsReach(2));
    EXPECT_EQ(events, (std::vector<std::string>{"ok:fast", "ok:slow"}));
}

TEST_F(WebContentRequesterTest, ResultsReachOnlyListenersThatStillLive) {
    // The success event is wired in the data to the components with ids 3 and 5, one on each
    // child, so one target can be destroyed while the other stays.
    engine::Templates::Add("Requester", R"({"root": {"name": "Requester", "components": [
        {"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.WebContentRequester", "fields": {
            "_onRequestSuccess": [{"target": 3, "method": "OnText"}, {"target": 5, "method": "OnText"}]}}],
        "children": [{"name": "Gone", "id": 2, "components": [{"type": "ToolkitTests.TextListener", "id": 3}]},
                     {"name": "Stays", "id": 4, "components": [{"type": "ToolkitTests.TextListener", "id": 5}]}]}})");
    server.Set("GET", "/meta.json", {.body = "meta", .delay = 200ms});

    auto wired = engine::Templates::Instantiate<WebContentRequester>("Requester");
    ASSERT_TRUE(wired);
    auto gone = wired->transform().Find("Gone").object().GetComponent<TextListener>();
    auto stays = wired->transform().Find("Stays").object().GetComponent<TextListener>();
    Listen(wired);
    // A second requester goes away while its own request runs: nothing of it is raised.
    requester->SendRequest(server.Url("/meta.json"));
    // The answer is held for 200 ms, so the requester goes away with its request still running.
    // The fixture listens to it as well, and an event from it would appear as a second entry in
    // the list.
    engine::Object::Destroy(requester->object());

    engine::LogCapture log;
    wired->SendRequest(server.Url("/meta.json"));
    engine::Object::Destroy(gone->object());
    // Destruction takes effect with the frame, after which the reference tests false. This happens
    // before the delayed answer is due.
    engine::Engine::Frame();
    ASSERT_FALSE(gone);
    ASSERT_TRUE(EventsReach(1));
    // Another 400 ms, twice the server's delay, gives the destroyed requester's answer time to
    // show up if it were still raised.
    FramesFor(400ms);
    EXPECT_EQ(events, (std::vector<std::string>{"ok:meta"}));
    EXPECT_EQ(stays->heard, (std::vector<std::string>{"meta"}));
    // The destroyed target is passed over without a warning, and the listener after it is still
    // called.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
