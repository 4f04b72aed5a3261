/*
 * Downloads bundles from a local test server into the on-disk cache and checks what is loaded,
 * what is kept and what is thrown away. A download is asked for by address, name and CRC-32; it
 * finishes on a later frame, either from the cache or over the network, and gives a bundle or an
 * error. Name and checksum together identify a cached version, and one name keeps one version.
 * Frames must run for a download to finish, which is why the tests wait with FramesUntil. Most
 * failure tests also look at the files on disk, since a failed download must leave none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"
#include "engine/net/TestServer.h"
#include "engine/task/TaskCompletionSource.h"
#include "tests/engine/bundle/BundleTestSupport.h"

using namespace engine;
using namespace bundletest;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

// Copies byte for byte, zero bytes included, because the server takes its body as a string.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Lists files at any depth but not folders, so empty folders left behind do not count. Sorting
// makes lists comparable, as directory order is not fixed.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The tests need this because the cache may not have created its folder yet.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

class BundleCacheTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        ASSERT_TRUE(server.Running());
    }
    // HTTP stops before the queue is drained, so that callbacks already waiting there run now and
    // not in the next test. The server is a member and outlives this method.
    void TearDown() override {
        Http::Shutdown();
        MainThreadQueue::Drain();
        BundleTest::TearDown();
    }

    std::string Serve(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        server.Set("GET", path, {.body = Text(bytes), .contentType = "application/octet-stream"});
        return server.Url(path);
    }

    // Even a refused or cached request must not finish inside Download, so callers can count on
    // getting the object back before the download is done. The name defaults to the cache key used
    // in most tests, which differs from the name written in the bundle.
    BundleDownload Fetch(const std::string& url, std::uint32_t crc, const std::string& name = "forest-scene") {
        auto download = BundleCache::Download(url, name, crc);
        EXPECT_FALSE(download.IsDone()) << "never done inside the call";
        EXPECT_TRUE(FramesUntil([&] { return download.IsDone(); }));
        return download;
    }

    TestServer server;
};

TEST_F(BundleCacheTest, AMismatchingDownloadIsRefusedAndNotCached) {
    auto bytes = Forest().Write();
    std::uint32_t crc = Crc32::Of(bytes);
    std::string url = Serve("/forest.bundle", bytes);
    LogCapture log;
    int doneCalls = 0;
    // Flipping one bit of the expected checksum makes an intact file count as the wrong one.
    // Neither the checksum asked for nor the real one may then appear as a cached version.
    auto download = BundleCache::Download(url, "forest-scene", crc ^ 1, {}, [&](const BundleDownload&) { ++doneCalls; });
    ASSERT_TRUE(FramesUntil([&] { return download.IsDone(); }));

    // The done callback also runs for a failed download, and exactly once.
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(download.Error(), BundleError::Checksum);
    EXPECT_FALSE(download.Result().IsValid());
    EXPECT_FALSE(BundleCache::IsCached("forest-scene", crc));
    EXPECT_FALSE(BundleCache::IsCached("forest-scene", crc ^ 1));
    EXPECT_EQ(FilesUnder(BundleCache::Root()), std::vector<std::string>{}) << "the download is deleted";
    EXPECT_FALSE(Bundles::Find("forest-scene").IsValid());
    EXPECT_FALSE(SceneManager::Exists("Forest"));
    EXPECT_TRUE(log.ContainsPart("checksum"));
}

TEST_F(BundleCacheTest, AGoodDownloadIsCachedAndItsSceneLoads) {
    auto bytes = Forest(7).Write();
    std::uint32_t crc = Crc32::Of(bytes);
    std::string url = Serve("/forest.bundle", bytes);
    std::vector<float> progress;
    auto download = BundleCache::Download(url, "forest-scene", crc, [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(FramesUntil([&] { return download.IsDone(); }));

    ASSERT_EQ(download.Error(), BundleError::None) << download.ErrorText();
    EXPECT_FALSE(download.WasCached());
    EXPECT_EQ(download.Progress(), 1.0f);
    ASSERT_FALSE(progress.empty());
    // Equal neighbours count as sorted, so progress may repeat a value but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 1.0f);
    EXPECT_EQ(BundleCache::Versions("forest-scene"), std::vector<std::uint32_t>{crc});

    Bundle bundle = download.Result();
    // The bundle has two names: the one written inside it and the key it was downloaded under. The
    // cache and Bundles::Find go by the key.
    EXPECT_EQ(bundle.Name(), "forest");
    EXPECT_EQ(bundle.Key(), "forest-scene");
    EXPECT_EQ(bundle.Version(), 3);
    ASSERT_EQ(bundle.ScenePaths(), std::vector<std::string>{"Forest"});
    ASSERT_TRUE(SceneManager::LoadSceneNow(bundle.ScenePaths()[0]));
    std::vector<int> values;
    for (Object root : SceneManager::ActiveScene().RootObjects())
        if (auto marker = root.GetComponent<Marker>()) values.push_back(marker->value);
    // 7 is the value given to Forest above, and 2 comes from the placed template.
    EXPECT_EQ(values, (std::vector<int>{7, 2})) << "the scene and the template it places both come from the bundle";

    // Unloaded, its scene is gone; fetched again, it comes from the cache without the network
    // and without progress reports.
    Bundles::Unload(bundle);
    EXPECT_FALSE(bundle.IsValid());
    EXPECT_FALSE(SceneManager::Exists("Forest"));
    progress.clear();
    auto again = BundleCache::Download(url, "forest-scene", crc, [&](float p) { progress.push_back(p); });
    EXPECT_FALSE(again.IsDone());
    ASSERT_TRUE(FramesUntil([&] { return again.IsDone(); }));
    EXPECT_TRUE(again.WasCached());
    EXPECT_TRUE(again.Result().IsValid());
    EXPECT_TRUE(progress.empty());
    // The count covers both downloads, so the second one asked the server for nothing.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(SceneManager::Exists("Forest"));
}

TEST_F(BundleCacheTest, FailedFetchesLeaveNothingCached) {
    auto good = Forest().Write();
    auto broken = good;
    broken.resize(broken.size() - 3);  // what the server lists is the broken file's crc
    server.Set("GET", "/missing.bundle", {.status = 404, .body = "no"});
    server.Set("GET", "/cut.bundle", {.body = Text(good), .behaviour = TestServer::Behaviour::Truncate});
    server.Set("GET", "/noise.bundle", {.body = Text(good), .behaviour = TestServer::Behaviour::Garbage});
    server.Set("GET", "/drop.bundle", {.behaviour = TestServer::Behaviour::Drop});
    Serve("/broken.bundle", broken);
    struct Case {
        const char* path;
        std::uint32_t crc;
        BundleError error;
    };
    // The error tells how far a download got. A 404 is the server's answer, and a cut or dropped
    // connection is a network error. Garbage arrives but does not match its checksum. The
    // shortened file matches the checksum taken from it and fails only when it is read as a
    // bundle.
    const Case cases[] = {
        {"/missing.bundle", Crc32::Of(good), BundleError::Server},
        {"/cut.bundle", Crc32::Of(good), BundleError::Network},
        {"/noise.bundle", Crc32::Of(good), BundleError::Checksum},
        {"/drop.bundle", Crc32::Of(good), BundleError::Network},
        {"/broken.bundle", Crc32::Of(broken), BundleError::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case makes the single error line count for that download alone.
        LogCapture log;
        auto download = Fetch(server.Url(c.path), c.crc);
        EXPECT_EQ(download.Error(), c.error) << download.ErrorText();
        EXPECT_FALSE(download.Result().IsValid());
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one clear line";
        EXPECT_EQ(FilesUnder(BundleCache::Root()), std::vector<std::string>{});
    }
}

TEST_F(BundleCacheTest, BadNamesAndAddressesNeverReachTheNetwork) {
    std::string url = Serve("/forest.bundle", Forest().Write());
    struct Case {
        std::string url;
        std::string name;
    };
    // The first five cases pair a working address with a bad name, and the rest pair a good name
    // with a bad address. In the one with user-info, localhost and the port before the @ are only
    // login data; the real host is a different loopback address, which does not qualify for plain
    // http.
    const Case cases[] = {
        {url, "../forest"}, {url, "a/b"},  {url, ""}, {url, ".loaded"}, {url, ".."},
        {"ftp://127.0.0.1/forest.bundle", "forest"},
        {"http://example.com/forest.bundle", "forest"},  // plain http only to this machine
        {"http://127.0.0.1.example.com/forest.bundle", "forest"},
        {"http://127.0.0.1@example.com/forest.bundle", "forest"},  // the host is after the user-info
        {"http://localhost:1@127.0.0.2:" + std::to_string(server.Port()) + "/forest.bundle", "forest"},
        {"file:///etc/passwd", "forest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " " + c.name);
        // The checksum 1 matches nothing, which does not matter because the request is refused
        // before any bytes are compared.
        auto download = Fetch(c.url, 1, c.name);
        EXPECT_EQ(download.Error(), BundleError::BadRequest);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BundleCacheTest, CanceledDownloadsCallNothingAndCacheNothing) {
    auto bytes = Forest().Write();
    server.Set("GET", "/slow.bundle", {.body = Text(bytes), .delay = 300ms});
    int calls = 0;
    auto download = BundleCache::Download(server.Url("/slow.bundle"), "forest-scene", Crc32::Of(bytes),
                                          [&](float) { ++calls; }, [&](const BundleDownload&) { ++calls; });
    // Two frames let the download get under way, while the server still holds its answer back for
    // 300 ms.
    Engine::RunFrames(2);
    download.Cancel();
    // Cancelling takes effect at once, without waiting for a frame.
    EXPECT_TRUE(download.IsDone());
    EXPECT_EQ(download.Error(), BundleError::Canceled);
    // The wait uses real time because the server's delay does. At twice the delay, a late answer
    // would have had time to arrive and call something.
    auto deadline = std::chrono::steady_clock::now() + 600ms;
    FramesUntil([&] { return std::chrono::steady_clock::now() > deadline; });
    // Both callbacks raise the same counter, so 0 means that the done callback is not called for a
    // cancelled download either.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(BundleCache::IsCached("forest-scene", Crc32::Of(bytes)));
}

TEST_F(BundleCacheTest, AwaitingGivesTheBundle) {
    auto bytes = Forest().Write();
    auto download = BundleCache::Download(Serve("/forest.bundle", bytes), "forest-scene", Crc32::Of(bytes));
    Task<Bundle> task = download.Await();
    ASSERT_TRUE(FramesUntil([&] { return task.IsDone(); }));
    ASSERT_TRUE(task.IsSucceeded());
    // Awaiting gives the very bundle the download holds, not a second load of it.
    EXPECT_EQ(*task.Result(), download.Result());
    EXPECT_TRUE(task.Result()->IsValid());
}

TEST_F(BundleCacheTest, OneVersionANameAndClearing) {
    auto v1 = Forest(1).Write();
    auto v2 = Forest(2).Write();
    auto other = BundleWriter("lake").Add("scenes/Lake.json", R"({"objects": []})").Write();
    ASSERT_TRUE(BundleCache::Add("forest-scene", Crc32::Of(v1), v1));
    // Adding a second version under the same name replaces the first, so only v2 is listed below.
    ASSERT_TRUE(BundleCache::Add("forest-scene", Crc32::Of(v2), v2));
    ASSERT_TRUE(BundleCache::Add("lake-scene", Crc32::Of(other), other));
    // Add compares the bytes with the checksum it is given, and a mismatch leaves the version
    // already stored in place.
    EXPECT_FALSE(BundleCache::Add("lake-scene", Crc32::Of(other) + 1, other)) << "bytes that are not that version";
    EXPECT_EQ(BundleCache::Versions("forest-scene"), std::vector<std::uint32_t>{Crc32::Of(v2)});

    Bundle loaded = BundleCache::Load("forest-scene", Crc32::Of(v2));
    ASSERT_TRUE(loaded.IsValid());
    BundleCache::Clear("forest-scene");
    EXPECT_TRUE(BundleCache::Versions("forest-scene").empty());
    EXPECT_EQ(BundleCache::Versions("lake-scene"), std::vector<std::uint32_t>{Crc32::Of(other)});

    BundleCache::Clear("../lake-scene");  // refused, and nothing else goes
    EXPECT_TRUE(BundleCache::IsCached("lake-scene", Crc32::Of(other)));
    data.Write("keep.txt", "not the cache's");
    BundleCache::ClearAll();
    EXPECT_TRUE(BundleCache::Versions("lake-scene").empty());
    EXPECT_TRUE(Files::Exists(data.Path() / "keep.txt")) << "only the cache's folder is cleared";

    // A loaded bundle stays usable while the cache is cleared under it.
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_TRUE(SceneManager::LoadSceneNow("Forest"));
}

TEST_F(BundleCacheTest, ADamagedCachedVersionIsDroppedAndFetchedAgain) {
    auto bytes = Forest().Write();
    std::uint32_t crc = Crc32::Of(bytes);
    ASSERT_TRUE(BundleCache::Add("forest-scene", crc, bytes));
    auto cached = BundleCache::Root() / "forest-scene";
    // A cached version is a file in the folder named after its key. Only one was added, so the
    // first entry is the one to damage.
    auto file = cached / Files::List(cached).at(0);
    auto damaged = bytes;
    // One flipped bit in the middle leaves the size unchanged, so only the checksum can show the
    // damage.
    damaged[damaged.size() / 2] ^= 1;
    ASSERT_TRUE(Files::WriteBytes(file, damaged));

    LogCapture log;
    EXPECT_FALSE(BundleCache::Load("forest-scene", crc).IsValid());
    EXPECT_TRUE(log.ContainsPart("damaged"));
    EXPECT_FALSE(BundleCache::IsCached("forest-scene", crc));

    // The failed load above removed the file, so the damaged bytes are put back to try the same
    // thing through Download.
    ASSERT_TRUE(Files::WriteBytes(file, damaged));
    auto download = Fetch(Serve("/forest.bundle", bytes), crc);
    EXPECT_EQ(download.Error(), BundleError::None) << download.ErrorText();
    // The damaged copy does not count as a cache hit: it is fetched again, and the good bytes end
    // up in the same file.
    EXPECT_FALSE(download.WasCached());
    EXPECT_EQ(Files::ReadBytes(file), bytes);
}

}  // namespace

namespace {

// Redirects obey the https rule, and a stalled server fails the download in seconds; neither
// leaves anything behind.
TEST_F(BundleCacheTest, RedirectsAwayAndStallsFailAndLeaveNothing) {
    auto bytes = Forest().Write();
    // The second server is on this machine too, but its address is not one that plain http is
    // allowed for, so a redirect to it must be refused.
    TestServer other("127.0.0.2");
    if (!other.Running()) GTEST_SKIP() << "no second loopback address";
    other.Set("GET", "/forest.bundle", {.body = Text(bytes)});
    Serve("/here.bundle", bytes);
    server.Set("GET", "/away.bundle", {.status = 302, .headers = {{"Location", other.Url("/forest.bundle")}}});
    server.Set("GET", "/near.bundle", {.status = 302, .headers = {{"Location", "/here.bundle"}}});
    server.Set("GET", "/stall.bundle", {.body = Text(bytes), .behaviour = TestServer::Behaviour::Stall});
    HttpOptions options = BundleCache::DownloadOptions();
    // A stall must last a second before it counts as a failure, which keeps that case well inside
    // the 8 s limit below.
    options.stallTime = 1s;
    options.httpsOnly = false;  // the cache keeps the rule whatever it is given
    struct Case {
        const char* path;
        BundleError error;
    };
    // A redirect that breaks the rule counts as a server error, a stall as a network error. The
    // relative redirect stays on the same server and is followed to the end.
    const Case cases[] = {
        {"/away.bundle", BundleError::Server},
        {"/stall.bundle", BundleError::Network},
        {"/near.bundle", BundleError::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // All cases use the same name and checksum, so a version cached by one would answer the
        // next without the network.
        BundleCache::ClearAll();
        auto started = std::chrono::steady_clock::now();
        auto download = BundleCache::Download(server.Url(c.path), "forest-scene", Crc32::Of(bytes), {}, {}, options);
        ASSERT_TRUE(FramesUntil([&] { return download.IsDone(); }));
        EXPECT_EQ(download.Error(), c.error) << download.ErrorText();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
        // The refused redirect must not even be tried, so the second server sees no request at
        // all.
        EXPECT_TRUE(other.Requests().empty());
        EXPECT_TRUE(FilesUnder(BundleCache::IncomingFolder()).empty());
    }
}

// What interrupted downloads left is swept by SweepIncoming and by ClearAll; a download under way
// keeps its file and still arrives.
TEST_F(BundleCacheTest, LeftoversOfInterruptedDownloadsAreSwept) {
    auto bytes = Forest().Write();
    // The long delay keeps the download unfinished while ClearAll runs below.
    server.Set("GET", "/slow.bundle", {.body = Text(bytes), .delay = 1500ms});
    const fs::path incoming = BundleCache::IncomingFolder();
    // Plants a partial file, a hidden temporary file and a file in a subfolder, so a sweep that
    // looks only at the top level or at one ending would miss something. A failed ASSERT_TRUE in
    // here leaves only the lambda, not the test.
    auto plant = [&] {
        ASSERT_TRUE(Files::WriteText(incoming / "forest-scene-1234abcd-1.part", "half"));
        ASSERT_TRUE(Files::WriteText(incoming / ".forest-scene-1234abcd-1.part.tmp-00c0ffee", "half"));
        ASSERT_TRUE(Files::WriteText(incoming / "odd" / "deeper.part", "half"));
    };
    plant();
    BundleCache::SweepIncoming();
    EXPECT_TRUE(FilesUnder(incoming).empty());

    auto download = BundleCache::Download(server.Url("/slow.bundle"), "forest-scene", Crc32::Of(bytes));
    // The download creates its file before the server's answer arrives, so the file can be seen
    // while it waits.
    ASSERT_TRUE(FramesUntil([&] { return FilesUnder(incoming).size() == 1; })) << "the download's own file";
    auto own = FilesUnder(incoming);
    plant();
    BundleCache::ClearAll();
    // Comparing names, not just the count, shows that the planted files went and the download's
    // own file stayed.
    EXPECT_EQ(FilesUnder(incoming), own);
    ASSERT_TRUE(FramesUntil([&] { return download.IsDone(); }));
    EXPECT_EQ(download.Error(), BundleError::None) << download.ErrorText();
    // After success nothing remains in the incoming folder either.
    EXPECT_TRUE(FilesUnder(incoming).empty());
}

}  // namespace
