#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/scene/Assets.h"
#include "tests/toolkit/bundles/BundlesFixture.h"
#include "toolkit/bundles/AssetBundleManager.h"

using namespace engine;
using namespace bundlestest;
using toolkit::AssetBundleManager;

namespace {

namespace fs = std::filesystem;

std::string CrcOf(const std::vector<std::uint8_t>& bytes) { return Crc32::ToText(Crc32::Of(bytes)); }

// The list, the bundle, its checksum and its scene on the first start; on the second start the
// same bundle comes from the cache with neither a download nor progress.
TEST_F(BundlesTest, ARoundTripIsServedFromTheCacheOnTheSecondStart) {
    auto bytes = ForestBytes();
    ServeForest(bytes);
    LogCapture log;
    StartManager();
    EXPECT_EQ(AssetBundleManager::url, server.BaseUrl() + kFolder);
    EXPECT_TRUE(log.Contains("URL CDN: " + server.BaseUrl() + kFolder));

    Outcome first = Download("forest");
    ASSERT_EQ(first.completed, 1);
    EXPECT_EQ(first.failed, 0);
    EXPECT_FALSE(first.wasCached);
    EXPECT_EQ(first.bundle.Key(), "forest-scene");
    EXPECT_EQ(AssetBundleManager::activeAssetBundle, first.bundle);
    EXPECT_TRUE(BundleCache::IsCached("forest-scene", Crc32::Of(bytes)));
    EXPECT_EQ(Files::ReadText(Data() / "checksum.json"), ListOf({{"forest.bundle", CrcOf(bytes)}}));
    ASSERT_FALSE(first.progress.empty()) << "a fresh download reports progress";
    EXPECT_TRUE(std::is_sorted(first.progress.begin(), first.progress.end()));
    EXPECT_GE(first.progress.front(), 0.0f);
    EXPECT_LE(first.progress.back(), 1.0f);
    auto progressLines = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& line) {
        return line.level == LogLevel::Message && line.text.rfind("Progres: ", 0) == 0;
    });
    EXPECT_GE(progressLines, static_cast<long>(first.progress.size())) << "logged where the app shows it";
    ASSERT_TRUE(SceneManager::LoadSceneNow("Forest"));
    EXPECT_TRUE(Object::Find("Glade1"));

    // The held bundle answers at once, without the network.
    Outcome held = Download("forest");
    EXPECT_EQ(held.completed, 1);
    EXPECT_TRUE(held.wasCached);
    EXPECT_EQ(held.bundle, first.bundle);
    EXPECT_EQ(RequestsFor("forest.bundle"), 1);

    Boot(server.BaseUrl() + "/cdn/");
    StartManager();
    Outcome second = Download("forest");
    ASSERT_EQ(second.completed, 1);
    EXPECT_TRUE(second.wasCached);
    EXPECT_TRUE(second.progress.empty()) << "no progress while cached";
    EXPECT_EQ(RequestsFor("checksum.json"), 2);
    EXPECT_EQ(RequestsFor("forest.bundle"), 1) << "no second download";
    EXPECT_TRUE(AssetBundleManager::IsBundleDownloaded("Forest"));
}

// Every way a bundle can fail to check out ends in the failure callback, once, with nothing
// cached or loaded.
TEST_F(BundlesTest, ABundleThatDoesNotCheckOutIsRefused) {
    auto good = ForestBytes(1);
    auto tampered = ForestBytes(2);
    struct Case {
        const char* what;
        std::string list;
        bool serveBundle;
    } cases[] = {
        {"tampered bytes", ListOf({{"forest.bundle", CrcOf(good)}}), true},
        {"not in the list", ListOf({{"lake.bundle", CrcOf(tampered)}}), true},
        {"a checksum that is not a number", ListOf({{"forest.bundle", "abc"}}), true},
        {"not on the server", ListOf({{"forest.bundle", CrcOf(tampered)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(server.BaseUrl() + "/cdn/");
        server.Set("GET", std::string(kFolder) + "forest.bundle", {.status = 404});
        ServeList(c.list);
        if (c.serveBundle) ServeBundle("forest", tampered);
        StartManager();
        Outcome outcome = Download("forest");
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.completed, 0);
        EXPECT_TRUE(BundleCache::Versions("forest-scene").empty());
        EXPECT_FALSE(Bundles::Find("forest-scene").IsValid());
        EXPECT_FALSE(SceneManager::Exists("Forest"));
        EXPECT_FALSE(AssetBundleManager::activeAssetBundle.IsValid());
    }
}

// A name in the server's list is only ever a plain file name: a hostile one is refused, drops
// nothing outside the cache, and a download by such a name asks the server nothing.
TEST_F(BundlesTest, AHostileNameIsRefused) {
    ASSERT_TRUE(Files::WriteText(Data() / "checksum.json", ListOf({{"../x.bundle", "1"}, {"forest.bundle", "11"}})));
    ASSERT_TRUE(Files::WriteText(Data() / "x-scene" / "keep.txt", "someone else's"));
    ServeList(ListOf({{"../x.bundle", "2"}, {"forest.bundle", "11"}}));
    LogCapture log;
    StartManager();
    ASSERT_TRUE(FramesUntil([] { return !AssetBundleManager::KnownChecksums().empty(); }));

    EXPECT_EQ(AssetBundleManager::KnownChecksums(), (std::vector<AssetBundleManager::Data>{{"forest.bundle", "11"}}));
    EXPECT_TRUE(log.ContainsPart("'../x.bundle' refused"));
    EXPECT_FALSE(log.ContainsPart("deleting bundle"));
    EXPECT_TRUE(Files::Exists(Data() / "x-scene" / "keep.txt"));

    Outcome outcome = Download("../x");
    EXPECT_EQ(outcome.failed, 1);
    for (const auto& r : server.Requests()) EXPECT_EQ(r.path.find(".."), std::string::npos) << r.path;
}

// The comparison with the kept list: only a bundle whose checksum changed is dropped; a name
// without "bundle" and an entry gone from the list are kept.
TEST_F(BundlesTest, AChangedChecksumDropsOnlyThatBundle) {
    auto bytes = ForestBytes();
    for (const char* name : {"forest-scene", "lake-scene", "notes-scene", "gone-scene"})
        ASSERT_TRUE(BundleCache::Add(name, Crc32::Of(bytes), bytes));
    ASSERT_TRUE(Files::WriteText(Data() / "checksum.json",
                                 ListOf({{"forest.bundle", "11"}, {"lake.bundle", "5"}, {"notes", "3"}, {"gone.bundle", "1"}})));
    std::string fresh = ListOf({{"forest.bundle", "12"}, {"lake.bundle", "5"}, {"notes", "4"}});
    ServeList(fresh);
    LogCapture log;
    StartManager();
    ASSERT_TRUE(FramesUntil([] { return !AssetBundleManager::KnownChecksums().empty(); }));

    EXPECT_TRUE(log.Contains("deleting bundle: forest"));
    EXPECT_TRUE(BundleCache::Versions("forest-scene").empty());
    for (const char* kept : {"lake-scene", "notes-scene", "gone-scene"})
        EXPECT_FALSE(BundleCache::Versions(kept).empty()) << kept;
    EXPECT_EQ(Files::ReadText(Data() / "checksum.json"), fresh);
}

// A first start keeps the list and drops nothing; an answer that is not a list leaves the kept
// list as it was and drops nothing.
TEST_F(BundlesTest, OnlyAValidListIsKept) {
    auto bytes = ForestBytes();
    std::string kept = ListOf({{"forest.bundle", "11"}});
    struct Case {
        const char* what;
        bool stored;
        TestServer::Reply reply;
        std::string expected;
    } cases[] = {
        {"first start", false, {.body = kept}, kept},
        {"404", true, {.status = 404, .body = "[]"}, kept},
        {"an HTML page", true, {.body = "<html><body>maintenance</body></html>", .contentType = "text/html"}, kept},
        {"an empty body", true, {.body = ""}, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(server.BaseUrl() + "/cdn/");
        Files::DeleteFile(Data() / "checksum.json");
        if (c.stored) {
            ASSERT_TRUE(Files::WriteText(Data() / "checksum.json", kept));
        }
        ASSERT_TRUE(BundleCache::Add("forest-scene", Crc32::Of(bytes), bytes));
        server.Set("GET", std::string(kFolder) + "checksum.json", c.reply);
        LogCapture log;
        StartManager();
        ASSERT_TRUE(FramesUntil([&] { return RequestsFor("checksum.json") > 0 && !AssetBundleManager::KnownChecksums().empty(); }));
        EXPECT_EQ(Files::ReadText(Data() / "checksum.json"), c.expected);
        EXPECT_FALSE(BundleCache::Versions("forest-scene").empty());
        EXPECT_FALSE(log.ContainsPart("deleting bundle"));
        server.Set("GET", std::string(kFolder) + "checksum.json", {.status = 404});
    }
}

// With the server down a bundle cached at an earlier start is still served, checked against the
// kept list; one never fetched fails.
TEST_F(BundlesTest, TheServerDownLeavesOnlyWhatIsCached) {
    std::string down;
    {
        TestServer gone;
        down = gone.BaseUrl() + "/cdn/";
    }
    LogCapture log;
    Boot(down);
    StartManager();
    Outcome nothing = Download("forest");
    EXPECT_EQ(nothing.failed, 1);
    EXPECT_TRUE(log.ContainsPart(": Error: "));

    auto bytes = ForestBytes();
    Boot(server.BaseUrl() + "/cdn/");
    ServeForest(bytes);
    StartManager();
    ASSERT_EQ(Download("forest").completed, 1);

    Boot(down);
    StartManager();
    Outcome cached = Download("forest");
    ASSERT_EQ(cached.completed, 1);
    EXPECT_TRUE(cached.wasCached);
    EXPECT_EQ(cached.bundle.Crc(), Crc32::Of(bytes));
}

// Without a server address, or offline, nothing is asked and a download fails at once.
TEST_F(BundlesTest, WithoutAServerOrNetworkTheFeatureStaysUnavailable) {
    struct Case {
        const char* what;
        std::string server;
        Reachability reachability;
        const char* line;
    } cases[] = {
        {"no address", "", Reachability::Online, "AssetBundleManager: no content server set; content bundles are unavailable"},
        {"offline", server.BaseUrl() + "/cdn/", Reachability::Offline, "Internet not working"},
    };
    ServeForest(ForestBytes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(c.server, c.reachability);
        LogCapture log;
        StartManager();
        Outcome outcome = Download("forest");
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(server.Requests().empty());
    }
}

// A server that never answers holds neither the list nor the bundle for ever: both requests
// give up at their time-outs and the download fails.
TEST_F(BundlesTest, ASilentServerTimesOut) {
    auto bytes = ForestBytes();
    for (bool listHangs : {true, false}) {
        SCOPED_TRACE(listHangs);
        Boot(server.BaseUrl() + "/cdn/");
        AssetBundleManager::checksumRequestOptions.timeout = std::chrono::milliseconds(300);
        AssetBundleManager::bundleRequestOptions.timeout = std::chrono::milliseconds(300);
        ServeForest(bytes);
        std::string hanging = std::string(kFolder) + (listHangs ? "checksum.json" : "forest.bundle");
        TestServer::Reply silent{.body = "[]", .delay = std::chrono::seconds(8)};
        if (!listHangs) silent.body = std::string(bytes.begin(), bytes.end());
        server.Set("GET", hanging, silent);
        StartManager();
        auto began = std::chrono::steady_clock::now();
        Outcome outcome = Download("forest");
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    }
}

// A kept list that cannot be read (a folder in its place) is logged and the check still
// finishes, so the download goes on with the server's list.
TEST_F(BundlesTest, AnUnreadableKeptListDoesNotStopTheCheck) {
    auto bytes = ForestBytes();
    ServeForest(bytes);
    fs::create_directories(Data() / "checksum.json" / "inside");
    LogCapture log;
    StartManager();
    Outcome outcome = Download("forest");
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_TRUE(log.ContainsPart("the stored checksum.json is damaged and not used (not a file)"));
}

// The build folder is worked out from the setting, so a second manager of the same run does
// not add it again.
TEST_F(BundlesTest, ASecondStartDoesNotAppendTheFolderTwice) {
    ServeForest(ForestBytes());
    StartManager();
    StartManager();
    EXPECT_EQ(AssetBundleManager::url, server.BaseUrl() + kFolder);
    Boot(server.BaseUrl() + "/cdn");
    StartManager();
    EXPECT_EQ(AssetBundleManager::url, server.BaseUrl() + kFolder) << "a base without its final / gets one";
}

// Bundles shipped with the game come from the assets folder, none of them is required, and the
// held one answers again at once.
TEST_F(BundlesTest, AShippedBundleLoadsFromTheAssetsFolder) {
    namespace fs = std::filesystem;
    const fs::path assets = Data().parent_path() / "assets";
    const auto bytes = ForestBytes();
    fs::create_directories(assets / "bundles/android");
    ASSERT_TRUE(Files::WriteBytes(assets / "bundles/android/forest.bundle", bytes));
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(assets.string());
    EXPECT_EQ(AssetBundleManager::ShippedBundlePath("forest"), "bundles/android/forest.bundle");

    struct Result {
        int completed = 0;
        int failed = 0;
        Bundle bundle;
    };
    auto load = [&](const std::string& name) {
        auto result = std::make_shared<Result>();
        Routines::Start(host.Get(), AssetBundleManager::LoadAssetBundle(
                                        name,
                                        [result](Bundle bundle) {
                                            ++result->completed;
                                            result->bundle = bundle;
                                        },
                                        [result] { ++result->failed; }));
        for (int i = 0; i < 5 && result->completed + result->failed == 0; ++i) Engine::Frame();
        return *result;
    };
    LogCapture log;
    Result shipped = load("Forest");
    ASSERT_EQ(shipped.completed, 1);
    EXPECT_EQ(shipped.failed, 0);
    EXPECT_EQ(AssetBundleManager::activeAssetBundle, shipped.bundle);
    EXPECT_EQ(shipped.bundle.ScenePaths(), std::vector<std::string>{"Forest"});
    EXPECT_EQ(load("forest").bundle, shipped.bundle) << "the held bundle";

    Result missing = load("lake");
    EXPECT_EQ(missing.completed, 0);
    EXPECT_EQ(missing.failed, 1);
    EXPECT_TRUE(log.Contains("Failed to load AssetBundle!lake"));
    EXPECT_FALSE(AssetBundleManager::activeAssetBundle.IsValid()) << "the held one went for the new name";
    Assets::SetRoot(oldRoot);
}

}  // namespace

namespace {

// The checksum list keeps the https rule too: not fetched from a plain http address elsewhere
// (whatever its user-info says), not followed there by a redirect, and a stalled list gives up
// within seconds; none of them is stored.
TEST_F(BundlesTest, TheListKeepsTheHttpsRuleAndGivesUpOnAStall) {
    TestServer other("127.0.0.2");
    if (!other.Running()) GTEST_SKIP() << "no second loopback address";
    const std::string list = ListOf({{"forest.bundle", CrcOf(ForestBytes())}});
    other.Set("GET", std::string(kFolder) + "checksum.json", {.body = list});
    struct Case {
        const char* what;
        std::string contentServer;
        TestServer::Reply reply;
    } cases[] = {
        {"user-info", "http://localhost:1@127.0.0.2:" + std::to_string(other.Port()) + "/cdn/", {}},
        {"redirect", server.BaseUrl() + "/cdn/",
         {.status = 302, .headers = {{"Location", other.Url(std::string(kFolder) + "checksum.json")}}}},
        {"stall", server.BaseUrl() + "/cdn/", {.body = list, .behaviour = TestServer::Behaviour::Stall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(c.contentServer);
        Files::DeleteFile(Data() / "checksum.json");
        AssetBundleManager::checksumRequestOptions.stallTime = std::chrono::seconds(1);
        AssetBundleManager::checksumRequestOptions.httpsOnly = false;  // the manager keeps the rule anyway
        ServeList("");
        server.Set("GET", std::string(kFolder) + "checksum.json", c.reply);
        auto began = std::chrono::steady_clock::now();
        StartManager();
        EXPECT_EQ(Download("forest").failed, 1) << "no checksum for it";
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(12)) << "well within the 30 s limit";
        EXPECT_TRUE(other.Requests().empty());
        EXPECT_FALSE(Files::Exists(Data() / "checksum.json"));
    }
}

// A stored list that cannot be used is logged and replaced by the server's; a long or
// multi-line answer is logged as one bounded line.
TEST_F(BundlesTest, ADamagedStoredListIsLoggedAndTheAnswerIsLoggedBounded) {
    std::string body = "[";
    for (int i = 0; i < 2000; ++i) body += R"({"name": "n)" + std::to_string(i) + R"(.bundle", "crc": "1"},)" + "\n";
    body += ListOf({{"forest.bundle", "11"}}).substr(1);
    ServeList(body);
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder);
        Boot(server.BaseUrl() + "/cdn/");
        fs::remove_all(Data() / "checksum.json");
        if (asFolder) {
            fs::create_directories(Data() / "checksum.json");
        } else {
            ASSERT_TRUE(Files::WriteText(Data() / "checksum.json", R"([{"name": "forest.bundle", "cr)"));
        }
        LogCapture log;
        StartManager();
        ASSERT_TRUE(FramesUntil([&] { return !AssetBundleManager::KnownChecksums().empty(); }));
        EXPECT_TRUE(log.ContainsPart("the stored checksum.json is damaged and not used"));
        if (asFolder) {
            EXPECT_TRUE(fs::is_directory(Data() / "checksum.json")) << "left alone";
        } else {
            EXPECT_EQ(Files::ReadText(Data() / "checksum.json"), body);
        }
        for (const LogLine& line : log.Lines()) {
            EXPECT_LE(line.text.size(), 1100u);
            EXPECT_EQ(line.text.find('\n'), std::string::npos);
        }
        EXPECT_TRUE(log.ContainsPart("... (" + std::to_string(body.size()) + " bytes)"));
    }
}

}  // namespace

namespace {

// What a download cut short by the end of an earlier run left is swept when a manager starts.
TEST_F(BundlesTest, AStartSweepsWhatInterruptedDownloadsLeft) {
    const fs::path leftover = BundleCache::IncomingFolder() / "forest-scene-0000000b-1.part";
    ASSERT_TRUE(Files::WriteText(leftover, std::string(1024, 'x')));
    ServeForest(ForestBytes());
    StartManager();
    EXPECT_FALSE(fs::exists(leftover));
}

}  // namespace
