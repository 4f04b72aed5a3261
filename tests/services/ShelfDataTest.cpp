/*
 * Runs the shelf of other apps against a local stub server and checks what it requests, stores and
 * offers. A download goes from the metadata of a language to the catalogue it points at and then
 * to the pictures, and the stored hash lets a later start stop after the metadata. Replies arrive
 * while frames run, so the tests wait with FramesUntil and then often run on for a while to catch
 * a request or file that should not come. The lists and flags of ShelfData are static, and the
 * rotation keeps its scores in the preferences. The scoring test fills those lists by hand and
 * needs no server.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "services/moreapps/ShelfData.h"
#include "services/moreapps/ShelfExtensions.h"
#include "ServicesFixture.h"
#include "StubServer.h"

using namespace services;
using engine::Preferences;

namespace {

// Paths as the stub server sees them. The metadata is asked for first and leads to the content, so
// a count on either one tells how far a download got.
constexpr const char* kContent = "/shelf/v3/content/apps.json";
constexpr const char* kEnglish = "/shelf/v3/android/metadata.en.json";
constexpr const char* kSelfStoreUrl = "market://details?id=com.sandboxhouse.play";

class ShelfDataTest : public ServicesTest {
protected:
    // The base leaves the device offline, so the connection is switched on after it. One app of
    // the sample catalogue counts as installed, which gives the rotation both an installed and a
    // not-installed app to order.
    void SetUp() override {
        ServicesTest::SetUp();
        SetOnline(true);
        auto facts = engine::DeviceProfile::Get();
        facts.installedPackages = {"com.sandboxhouse.trains"};
        engine::DeviceProfile::Set(facts);
        LoadScene("Intro");
    }
    // The component starts with the next frame, not here, so a test can still change the server's
    // replies or the app's addresses after this call.
    static engine::Ref<ShelfData> CreateShelf() {
        return engine::Object::Create("[Shelf Data Controller]").AddComponent<ShelfData>();
    }
    // A shelf whose own start asked for nothing, to drive the chain from a given address.
    static engine::Ref<ShelfData> IdleShelf() {
        // Takes the server address away, lets the shelf start without it and then puts it back. A
        // test can then call DownloadMetaJson itself without a second download running beside it.
        auto id = engine::AppInfo::Get();
        auto server = id.remote.moreAppsServer;
        id.remote.moreAppsServer.clear();
        engine::AppInfo::Set(id);
        auto shelf = CreateShelf();
        // The start has to happen in this frame, while the address is empty. Without it the shelf
        // would start later, find the restored address and send requests of its own.
        engine::Engine::Frame();
        id.remote.moreAppsServer = server;
        engine::AppInfo::Set(id);
        return shelf;
    }
    static bool Exists(const std::string& name) { return engine::Files::Exists(ShelfData::ShelfFolder() / name); }
    // Keeps the order of the list, since the rotation tests compare places and not just
    // membership.
    static std::vector<std::string> Ids(const std::vector<ShelfData::Item>& list) {
        std::vector<std::string> ids;
        for (const auto& app : list) ids.push_back(app->bundleId);
        return ids;
    }
    static ShelfData::Item App(const std::string& id, std::vector<std::string> countries = {}) {
        auto app = std::make_shared<ShelfData::ShelfItemInfo>(id, "market://details?id=" + id);
        app->countries = std::move(countries);
        return app;
    }
};

// Both shelves are created before either has started, so the choice between them falls in the
// first frame. The missing address must lead to a quiet, idle shelf: no warning, and no folder on
// disk.
TEST_F(ShelfDataTest, WithoutACatalogueServerTheFirstInstanceIsKeptAndStaysEmpty) {
    ASSERT_TRUE(engine::AppInfo::Remote().moreAppsServer.empty());
    engine::LogCapture log;
    auto first = CreateShelf();
    auto second = CreateShelf();
    EXPECT_FALSE(ShelfData::_instance);  // not before it starts
    engine::Engine::Frame();
    EXPECT_EQ(ShelfData::_instance, first);
    EXPECT_TRUE(first->object().IsKept());
    EXPECT_FALSE(second->object().IsKept());
    EXPECT_EQ(first->GetCurrentAppStoreUrl(), "");
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(engine::Files::Exists(ShelfData::ShelfFolder()));

    // Only the kept object survives a scene load. The second shelf belongs to the old scene and
    // goes with it, after which its reference tests false although the variable is still there.
    LoadScene("MainMenu");
    engine::Engine::Frame();
    EXPECT_EQ(ShelfData::_instance, first);
    EXPECT_FALSE(second);
}

TEST_F(ShelfDataTest, ShelfHashTellsWhetherTheAppRanBefore) {
    EXPECT_FALSE(ShelfData::HasShelfHash());
    Preferences::SetString("shelf-hash", "");
    EXPECT_TRUE(ShelfData::HasShelfHash());
}

// The first half downloads into an empty folder, the second starts again over what was stored. The
// catalogue, the badge and both pictures of the three apps make eight files.
TEST_F(ShelfDataTest, FirstRunFetchesEverythingOnceAndALaterRunReusesItByHash) {
    StubServer stub;
    auto shelf = CreateShelf();
    ASSERT_TRUE(FramesUntil([] { return ShelfData::isAllShelfItemsDownloaded; }));
    EXPECT_EQ(Preferences::GetString("shelf-hash"), "sample-catalogue-1");
    for (const char* file : {"apps.json", "badge.png", "garden-icon.png", "garden-banner.png", "trains-icon.png",
                             "trains-banner.png", "house-icon.png", "house-banner.png"})
        EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(ShelfData::badgeSprite);
    EXPECT_TRUE(ShelfData::canShowShelf);
    EXPECT_EQ(shelf->GetCurrentAppStoreUrl(), kSelfStoreUrl);
    EXPECT_EQ(stub.On(kContent).size(), 1u);

    // Not-installed apps first; the app itself is left out; keys for every other app.
    EXPECT_EQ(Ids(ShelfData::ShelfRotationLogic()),
              (std::vector<std::string>{"com.sandboxhouse.garden", "com.sandboxhouse.trains"}));
    // The rotation called just above has written these keys. The garden app, in first place, gets
    // 995, while the installed trains app lies far below zero. The "app_" keys hold 1 for an
    // installed app and 0 for one that is not.
    EXPECT_EQ(Preferences::GetInt("score_com.sandboxhouse.garden"), 995);
    EXPECT_EQ(Preferences::GetInt("score_com.sandboxhouse.trains"), -10004);
    EXPECT_EQ(Preferences::GetInt("app_com.sandboxhouse.garden", -1), 0);
    EXPECT_EQ(Preferences::GetInt("app_com.sandboxhouse.trains", -1), 1);
    EXPECT_FALSE(Preferences::HasKey("score_com.sandboxhouse.play"));

    // Counted before the restart, because the stub server is no part of the engine and keeps its
    // list of requests across it.
    std::size_t requests = stub.server.Requests().size();
    // Restart carries over the identity with its server address and the device facts, but not the
    // scene, which is why one is loaded again before the shelf is created.
    Restart();
    LoadScene("Intro");
    CreateShelf();
    ASSERT_TRUE(FramesUntil([] { return ShelfData::isAllShelfItemsDownloaded; }));
    auto later = stub.server.Requests();
    ASSERT_EQ(later.size(), requests + 1);  // the metadata only
    EXPECT_EQ(later.back().path, kEnglish);
}

TEST_F(ShelfDataTest, AMissingLanguageFallsBackToEnglishOnce) {
    StubServer stub;
    auto shelf = IdleShelf();
    // English is made to fail as well, so a fallback that didn't remember it had already been
    // tried would go on asking for it.
    stub.server.Set("GET", kEnglish, {404, "Not Found"});
    engine::LogCapture log;
    engine::Forget(shelf->DownloadMetaJson(shelf->GetShelfUrl("de")));
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Message) >= 4 && stub.server.Requests().size() == 2; }));
    // Ten more seconds of frames would bring a third request to light if one were still waiting.
    engine::Engine::RunSeconds(10);
    auto requests = stub.server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/shelf/v3/android/metadata.de.json");
    EXPECT_EQ(requests[1].path, kEnglish);
    EXPECT_TRUE(log.Contains("Retrying: DownloadMetaJson(string url) from OnRequestCompleted"));
    EXPECT_FALSE(ShelfData::HasShelfHash());
}

// Chinese regions turn into a script, zh-HK into zh-Hant and zh-CN into zh-Hans, while fr-CA just
// loses its region. "he" and "tl" change to other codes for the same languages, and plain codes
// pass unchanged.
TEST_F(ShelfDataTest, LanguagePartOfTheAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-HK", "zh-Hant"}, {"zh-CN", "zh-Hans"}, {"fr-CA", "fr"}, {"he", "iw"}, {"tl", "fil"}, {"de", "de"}, {"en", "en"},
    };
    for (auto [code, language] : cases) EXPECT_EQ(ShelfExtensions::GetLanguage(code), language) << code;
}

TEST_F(ShelfDataTest, HostileCataloguesAreRefusedWithoutAHashOrAFileOutsideTheShelf) {
    const std::string good = R"({"badge":"badge.png","apps":[{"bundleId":"com.sandboxhouse.garden","icon":"garden-icon.png","banner":"garden-banner.png"}]})";
    struct Case { std::string name; engine::TestServer::Reply reply; };
    // The first five are broken JSON or JSON of the wrong shape. "huge" is well formed and carries
    // 2 << 20 = 2,097,152 letters of padding, so its size is what is tried. The last two send the
    // good document and let the server spoil it on the way.
    const std::vector<Case> cases = {
        {"not json", {200, "{\"apps\": [", "application/json"}},
        {"array at the top", {200, "[1, 2]", "application/json"}},
        {"apps not a list", {200, R"({"apps": {"a": 1}})", "application/json"}},
        {"an app that is not an object", {200, R"({"apps": [1]})", "application/json"}},
        {"a picture name of the wrong kind", {200, R"({"apps": [{"bundleId": "x", "icon": 5}]})", "application/json"}},
        {"huge", {200, "{\"apps\": [], \"pad\": \"" + std::string(2u << 20, 'a') + "\"}", "application/json"}},
        {"truncated", {200, good, "application/json", {}, {}, false, engine::TestServer::Behaviour::Truncate}},
        {"noise", {200, good, "application/json", {}, {}, false, engine::TestServer::Behaviour::Garbage}},
    };
    for (const Case& c : cases) {
        // Called again by hand for each case: a fresh engine and an empty folder, so that no hash
        // or file of an earlier case is counted.
        SetUp();
        // Has to follow SetUp, which sets an identity without remote addresses. In the other order
        // the shelf would have no server to ask.
        StubServer stub;
        stub.server.Set("GET", kContent, c.reply);
        engine::LogCapture log;
        CreateShelf();
        // The checks below would also pass before a reply had come, so the loop first waits for a
        // message that the catalogue was turned down or its download failed.
        ASSERT_TRUE(FramesUntil([&] {
            return log.ContainsPart("is not a catalogue") || log.ContainsPart("apps.json: Error: ");
        })) << c.name;
        engine::Engine::RunSeconds(0.5f);
        EXPECT_FALSE(ShelfData::HasShelfHash()) << c.name;
        EXPECT_FALSE(Exists("apps.json")) << c.name;
        EXPECT_TRUE(ShelfData::apps.empty()) << c.name;
    }
}

TEST_F(ShelfDataTest, RemoteNamesThatAreNotPlainFileNamesNeverReachTheDisk) {
    StubServer stub;
    const std::string names[] = {"../escape.png", "..", "a/b.png", "/etc/x.png", "c\\\\d.png", "e\\u0001.png"};
    std::string apps;
    for (std::size_t i = 0; i < std::size(names); ++i)
        apps += (i ? "," : "") + std::string(R"({"bundleId":"com.hostile.)") + std::to_string(i) + R"(","icon":")" +
                names[i] + R"(","banner":")" + names[i] + R"("})";
    stub.server.Set("GET", kContent, {200, R"({"badge":"../badge.png","apps":[)" + apps + "]}", "application/json"});
    engine::LogCapture log;
    CreateShelf();
    ASSERT_TRUE(FramesUntil([&] { return log.ContainsPart("appsNotLoadedIcons: "); }));
    engine::Engine::RunSeconds(1);
    // A refused picture name doesn't cost the app its place: all six entries stay in the list,
    // only without pictures.
    EXPECT_EQ(ShelfData::apps.size(), std::size(names));
    // The names are refused before any request is made, not just before the file is written.
    for (const auto& r : stub.server.Requests()) EXPECT_EQ(r.path.find("/pictures/"), std::string::npos) << r.path;
    EXPECT_EQ(engine::Files::List(ShelfData::ShelfFolder()), (std::vector<std::string>{"apps.json"}));
    // The folder for the app's data is checked too, since "../" leads up and out of the shelf's
    // own folder.
    EXPECT_FALSE(engine::Files::Exists(engine::Files::PersistentDataPath() / "escape.png"));
    EXPECT_FALSE(engine::Files::Exists(engine::Files::PersistentDataPath() / "badge.png"));
    EXPECT_TRUE(log.ContainsPart("is not a plain file name"));

    // A content address that ends in no plain name is not followed.
    SetUp();
    StubServer other;
    // The metadata itself is well formed here and only the last part of its address, "..", is
    // wrong. The single request counted below is the one for this document.
    other.server.Set("GET", kEnglish, {200, R"({"md5":"m","root":"r","data":")" + other.server.BaseUrl() + "/shelf/..\"}", "application/json"});
    CreateShelf();
    ASSERT_TRUE(FramesUntil([&] { return other.On(kEnglish).size() == 1; }));
    engine::Engine::RunSeconds(1);
    EXPECT_EQ(other.server.Requests().size(), 1u);
    EXPECT_FALSE(ShelfData::HasShelfHash());
}

TEST_F(ShelfDataTest, FailingServersAreAskedLessOftenAndRefusalsNotAgain) {
    StubServer stub;
    stub.server.Set("GET", kEnglish, {403, "no"});
    auto shelf = IdleShelf();
    engine::Forget(shelf->DownloadMetaJson(shelf->GetShelfUrl("en")));
    ASSERT_TRUE(FramesUntil([&] { return stub.On(kEnglish).size() == 1; }));
    // Far longer than the first wait of 2 seconds after a 503, so a retry of the 403 would have
    // shown by now.
    engine::Engine::RunSeconds(20);
    EXPECT_EQ(stub.On(kEnglish).size(), 1u);

    stub.server.Set("GET", kEnglish, {503, "busy"});
    // Starts after the refused request, so that its error line is not taken for the first of the
    // failures timed below.
    engine::LogCapture log;
    engine::Forget(shelf->DownloadMetaJson(shelf->GetShelfUrl("en")));
    // The game time at which each failure came back.
    std::vector<double> failedAt;
    // Checks after each frame whether the log has a new line that begins with "Error: " and notes
    // the time. One time is added per check, which is enough because the failures lie seconds
    // apart.
    auto failures = [&](std::size_t n) {
        return FramesUntil([&] {
            auto count = static_cast<std::size_t>(std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
                return l.text.rfind("Error: ", 0) == 0;
            }));
            if (count > failedAt.size()) failedAt.push_back(engine::Time::SinceStartAsDouble());
            return failedAt.size() >= n;
        }, 20);
    };
    ASSERT_TRUE(failures(4));
    // One request from the refused round and four from this one.
    EXPECT_EQ(stub.On(kEnglish).size(), 5u);
    const double waits[] = {2, 4, 8};
    // The wait doubles with each failure. Between the first and second it must be at least 2
    // seconds and less than 3.5, where the extra 1.5 leaves room for the reply and the frames.
    for (int i = 0; i < 3; ++i) {
        double gap = failedAt[i + 1] - failedAt[i];
        EXPECT_GE(gap, waits[i]) << i;
        EXPECT_LT(gap, waits[i] + 1.5) << i;
    }
}

TEST_F(ShelfDataTest, PressingAndClosingMoveTheScores) {
    auto facts = engine::DeviceProfile::Get();
    facts.installedPackages = {};
    engine::DeviceProfile::Set(facts);
    // No country list, or one with "US", lets an app through here. The places then give 995, 990
    // and 985 for a, b and c, five points apart.
    ShelfData::cloneApps = {App("a"), App("b"), App("c"), App("de", {"DE"}), App("us", {"US"})};
    auto first = ShelfData::ShelfRotationLogic();
    EXPECT_EQ(Ids(first), (std::vector<std::string>{"a", "b", "c", "us"}));  // "de" is not offered here
    EXPECT_EQ(Preferences::GetInt("score_a"), 995);
    EXPECT_EQ(Preferences::GetInt("score_c"), 985);

    // Opening and closing work on these lists, which a download would otherwise have filled. "us"
    // is left out, so the points move among three apps.
    ShelfData::apps = {ShelfData::cloneApps[0], ShelfData::cloneApps[1], ShelfData::cloneApps[2]};
    ShelfData::notInstalledApps = ShelfData::apps;
    // The opened app loses 6 and the others gain 3: a goes from 995 to 998, b from 990 to 984, c
    // from 985 to 988.
    ShelfData::OnNotInstalledAppHasOpened("b");
    EXPECT_EQ(Preferences::GetInt("score_a"), 998);
    EXPECT_EQ(Preferences::GetInt("score_b"), 990 - 6);
    EXPECT_EQ(Preferences::GetInt("score_c"), 988);
    // Closing right after a store page opened changes nothing, the next closing does.
    ShelfData::OnCloseForParents("a");
    EXPECT_EQ(Preferences::GetInt("score_a"), 998);
    // Now the closing counts. The named app loses 2 and the others gain 1: a goes to 996, b from
    // 984 to 985, c to 989.
    ShelfData::OnCloseForParents("a");
    EXPECT_EQ(Preferences::GetInt("score_a"), 996);
    EXPECT_EQ(Preferences::GetInt("score_b"), 985);
    EXPECT_EQ(Preferences::GetInt("score_c"), 989);

    // Installing an app resets the scores and moves it behind the not-installed ones.
    facts.installedPackages = {"a"};
    engine::DeviceProfile::Set(facts);
    // The rotation starts from cloneApps again and finds that a's stored state has changed. The
    // points gathered so far are dropped, and b, now in first place, gets the 995 that a had.
    auto after = ShelfData::ShelfRotationLogic();
    EXPECT_EQ(Ids(after).back(), "a");
    EXPECT_EQ(Preferences::GetInt("app_a", -1), 1);
    EXPECT_EQ(Preferences::GetInt("score_b"), 995);
}

}  // namespace
