/*
 * Loads assets by catalogue key and checks when and how each load ends. A load hands back a handle
 * at once and normally finishes in a later Engine::Frame; WaitForCompletion finishes it on the
 * spot. The tests watch the same load through its status, its callbacks and a coroutine awaiting
 * it, and then through failure, bundle unload, release and cancellation. Keys come from the game's
 * catalogue.json, written in SetUp, and from the one packed into the forest bundle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/task/Cancellation.h"
#include "tests/engine/bundle/BundleTestSupport.h"

using namespace engine;
using namespace bundletest;

namespace {

// Keys and paths are kept different on purpose, so a lookup that took the key for a path would
// fail. Paths leave out the folder and extension: Menu/bear as a template is
// templates/Menu/bear.json. SetUp writes no file for menu/ghost.
constexpr const char* kGameCatalogue = R"({"entries": {
    "menu/bear": {"path": "Menu/bear", "kind": "template"},
    "Assets/Settings/Menu.asset": {"path": "Settings/menu", "kind": "data"},
    "notes/welcome": {"path": "welcome", "kind": "asset"},
    "menu/ghost": {"path": "Menu/ghost", "kind": "template"}}})";

// Both paths name files that the fixture's Forest bundle already packs.
constexpr const char* kForestCatalogue = R"({"entries": {
    "Assets/Settings/Forest.asset": {"path": "Forest/settings", "kind": "data"},
    "forest/tree": {"path": "Forest/tree", "kind": "template"}}})";

// Asks for a load while a frame runs, as scene components do when they start.
class Starter : public Component {
public:
    // Frame numbers, with -1 for not yet.
    std::int64_t asked = -1;
    std::int64_t completed = -1;
    void Start() override {
        asked = Time::FrameCount();
        // The callback writes through this, so the component has to live until the load ends; the
        // test keeps it in the scene for all its frames.
        Catalogue::Load<TemplateRef>("menu/bear").OnCompleted([this](const AssetHandle<TemplateRef>&) {
            completed = Time::FrameCount();
        });
    }
};

class CatalogueTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        assets.Write("catalogue.json", kGameCatalogue);
        assets.Write("templates/Menu/bear.json", R"({"root": {"name": "Bear", "components": [{"type": "BundleTest.Marker", "fields": {"value": 3}}]}})");
        assets.Write("data/Settings/menu.json", R"({"type": "BundleTest.Settings", "fields": {"speed": 5}})");
        assets.Write("notes/welcome.txt", "welcome");
    }

    static Bundle LoadForest() { return Bundles::Load(Forest().Add("catalogue.json", kForestCatalogue).Write(), "forest-scene"); }

    // Awaits a load and writes how the wait ended. The handle and token are taken by value so the
    // coroutine keeps its own copies while suspended; seen is a plain pointer, so the caller's
    // string must outlive the wait.
    template <class T>
    static Task<> Record(AssetHandle<T> handle, CancellationToken token, std::string* seen) {
        try {
            // Three endings are told apart: an asset, null for a load that ended without one, and
            // an exception when the token is canceled.
            auto result = co_await handle.Await(token);
            *seen = result ? "result" : "none";
        } catch (const OperationCanceled&) {
            *seen = "canceled";
        }
    }
};

TEST_F(CatalogueTest, ALoadCompletesOnALaterFrame) {
    auto handle = Catalogue::Load<TemplateRef>("menu/bear");
    std::string seen;
    Forget(Record(handle, {}, &seen));
    int callbacks = 0;
    handle.OnCompleted([&](const AssetHandle<TemplateRef>& h) {
        ++callbacks;
        EXPECT_EQ(h.Status(), LoadStatus::Succeeded);
    });
    EXPECT_TRUE(handle.IsValid());
    // A pending load reports None, the same status a released handle gives later, so IsValid is
    // what separates the two.
    EXPECT_EQ(handle.Status(), LoadStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(callbacks, 0);

    // One frame completes the load, wakes the awaiter and runs the callback once.
    Engine::Frame();
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded);
    EXPECT_EQ(seen, "result");
    EXPECT_EQ(callbacks, 1);
    ASSERT_TRUE(handle.Result());
    Object bear = handle.Result()->Instantiate();
    ASSERT_TRUE(bear);
    EXPECT_EQ(bear.GetComponent<Marker>()->value, 3);
}

TEST_F(CatalogueTest, ALoadAskedForInAFrameCompletesInTheNext) {
    auto starter = Object::Create("Starter").AddComponent<Starter>();
    // Enough frames for Start to run in one and the load to finish in the next. Asked for in frame
    // n, it must complete in n + 1 and not within n.
    Engine::RunFrames(3);
    ASSERT_GE(starter->asked, 0);
    EXPECT_EQ(starter->completed, starter->asked + 1);
}

TEST_F(CatalogueTest, KeysReachEveryKindOfAsset) {
    auto data = Catalogue::Load<Settings>("Assets/Settings/Menu.asset");
    auto note = Catalogue::Load<Note>("notes/welcome");
    auto byPath = Catalogue::Load<Settings>("Settings/menu");  // a key no catalogue lists is a path
    Engine::Frame();
    ASSERT_TRUE(data.Result());
    EXPECT_EQ(data.Result()->speed, 5);
    ASSERT_TRUE(note.Result());
    EXPECT_EQ(note.Result()->text, "welcome");
    // Compares pointers: the key and the direct path lead to the same object, not to two equal
    // ones.
    EXPECT_EQ(byPath.Result(), data.Result()) << "one shared instance a data asset";
}

TEST_F(CatalogueTest, FailuresEndFailed) {
    // Has to come before the loads in the table. The bear's key and file are both good, so its
    // failure there comes from the injection.
    Catalogue::InjectFailure("menu/bear");
    // Each case fills one handle and leaves the other default, which is not valid; the loop uses
    // that to choose which one to check.
    struct Case {
        const char* what;
        AssetHandle<TemplateRef> templ;
        AssetHandle<Settings> data;
    };
    // The loads begin while this table is built and stay pending until the frame below. The path
    // with .. would lead from the templates folder back to the bear's real file, so it must fail
    // for its form and not for a missing file.
    const Case cases[] = {
        {"an unknown key", Catalogue::Load<TemplateRef>("menu/wolf"), {}},
        {"a listed key without its file", Catalogue::Load<TemplateRef>("menu/ghost"), {}},
        {"an injected failure", Catalogue::Load<TemplateRef>("menu/bear"), {}},
        {"a key that is no path", Catalogue::Load<TemplateRef>("../templates/Menu/bear"), {}},
        {"a template loaded as data", {}, Catalogue::Load<Settings>("menu/bear")},
        {"a bundle's key without the bundle", {}, Catalogue::Load<Settings>("Assets/Settings/Forest.asset")},
    };
    auto otherType = Catalogue::Load<OtherSettings>("Assets/Settings/Menu.asset");
    // In place before the frame in which the loads fail, so that their warnings are counted.
    LogCapture log;
    Engine::Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.templ.IsValid()) {
            EXPECT_EQ(c.templ.Status(), LoadStatus::Failed);
            EXPECT_EQ(c.templ.Result(), nullptr);
            EXPECT_FALSE(c.templ.Error().empty());
        } else {
            EXPECT_EQ(c.data.Status(), LoadStatus::Failed);
        }
    }
    EXPECT_EQ(otherType.Status(), LoadStatus::Failed) << "a data asset of another type";
    // One for each of the six cases and one for otherType.
    EXPECT_GE(log.Count(LogLevel::Warning), 7);
}

TEST_F(CatalogueTest, BundleKeysComeAndGoWithTheBundle) {
    Bundle forest = LoadForest();
    ASSERT_TRUE(forest.IsValid());
    auto settings = Catalogue::Load<Settings>("Assets/Settings/Forest.asset");
    auto tree = Catalogue::Load<TemplateRef>("forest/tree");
    auto bear = Catalogue::Load<TemplateRef>("menu/bear");
    // No frame has run since the load was asked for, so the wait itself has to finish it.
    EXPECT_EQ(settings.WaitForCompletion()->speed, 4);
    EXPECT_EQ(settings.Status(), LoadStatus::Succeeded) << "completed inside WaitForCompletion";
    Engine::Frame();
    EXPECT_EQ(tree.Status(), LoadStatus::Succeeded);
    EXPECT_EQ(bear.Status(), LoadStatus::Succeeded) << "the game's keys stay";

    auto pending = Catalogue::Load<TemplateRef>("forest/tree");
    // The key was listed when the load was asked for and is gone before the frame that would
    // finish it; such a load fails.
    Bundles::Unload(forest);
    EXPECT_FALSE(Catalogue::Find("forest/tree"));
    Engine::Frame();
    EXPECT_EQ(pending.Status(), LoadStatus::Failed);
    EXPECT_EQ(settings.Result()->speed, 4) << "a finished load keeps its result";
}

TEST_F(CatalogueTest, ReleaseEndsTheLoadForEveryCopy) {
    auto handle = Catalogue::Load<TemplateRef>("menu/bear");
    auto copy = handle;
    std::string seen;
    Forget(Record(handle, {}, &seen));
    int callbacks = 0;
    handle.OnCompleted([&](const AssetHandle<TemplateRef>&) { ++callbacks; });
    Catalogue::Release(copy);
    // Checked before any frame: Release wakes the awaiter itself. It was the copy that was
    // released, while the coroutine awaited the other handle.
    EXPECT_EQ(seen, "none") << "awaiters of a released load wake to none";
    // A frame in which the load would have finished, to show that the callback stays silent.
    Engine::Frame();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Status(), LoadStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(handle.WaitForCompletion(), nullptr);
    EXPECT_EQ(callbacks, 0);
    Catalogue::Release(handle);  // again: nothing happens

    auto done = Catalogue::Load<TemplateRef>("menu/bear");
    EXPECT_NE(done.Id(), handle.Id()) << "a reused slot is a new handle";
    ASSERT_TRUE(done.WaitForCompletion());
    // Releasing a finished load takes its result away from the handle too.
    Catalogue::Release(done);
    EXPECT_EQ(done.Result(), nullptr);
}

TEST_F(CatalogueTest, CancelingAnAwaitLeavesTheLoadGoing) {
    auto handle = Catalogue::Load<TemplateRef>("menu/bear");
    CancellationTokenSource source;
    std::string seen;
    Forget(Record(handle, source.Token(), &seen));
    source.Cancel();
    // The waiting coroutine resumes inside Cancel, before any frame. The token belongs to that one
    // wait, so the load goes on and succeeds below.
    EXPECT_EQ(seen, "canceled");
    Engine::Frame();
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded);
}

}  // namespace
