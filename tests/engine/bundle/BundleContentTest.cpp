/*
 * Loads a small forest bundle and checks what the asset, template and scene lookups serve while it
 * is loaded and after it is gone. The tests get the packed bytes from the shared fixture's writer
 * and hand them to Bundles, either directly under a key or through a file. They then look content
 * up by the same names that loose files in the assets folder use. Marker values tell the sources
 * apart, since each copy of the content carries a different number.
 */
#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/scene/Templates.h"
#include "tests/engine/bundle/BundleTestSupport.h"

using namespace engine;
using namespace bundletest;

namespace {

namespace fs = std::filesystem;

class BundleContentTest : public BundleTest {
protected:
    // Gives -1 for an empty object as well as for one without a Marker, so a failed lookup shows
    // up as a wrong number instead of a null dereference.
    static int MarkerOf(Object object) {
        auto marker = object ? object.GetComponent<Marker>() : Ref<Marker>();
        return marker ? marker->value : -1;
    }
    // A missing folder counts as not unpacked: is_empty then returns false and sets ec, and the
    // second test turns the answer to false. The order matters, because ec is filled by the first
    // operand.
    static bool Unpacked() {
        std::error_code ec;
        return !fs::is_empty(BundleCache::Root() / ".loaded", ec) && !ec;
    }
};

TEST_F(BundleContentTest, ItsFilesResolveLikeAssetsUntilUnloaded) {
    // A miss before the bundle arrives is not remembered against it.
    EXPECT_EQ(Assets::Load<Settings>("Forest/settings"), nullptr);

    Bundle bundle = Bundles::Load(Forest().Write(), "forest-scene");
    ASSERT_TRUE(bundle.IsValid());
    EXPECT_TRUE(bundle.Contains("pictures/forest/leaf.png"));
    EXPECT_EQ(MarkerOf(Templates::Instantiate("Forest/tree")), 2);
    auto settings = Assets::Load<Settings>("Forest/settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->speed, 4);
    auto note = Assets::Load<Note>("forest/hello");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hello from the forest");
    EXPECT_TRUE(Assets::Exists("pictures/forest/leaf"));
    EXPECT_EQ(Files::ReadBytes(Assets::FullPath("pictures/forest/leaf.png"))->size(), 8u);
    EXPECT_TRUE(SceneManager::Exists("Forest"));
    // The note is let go while settings stays held, so the unload below meets one asset with an
    // owner in the test and one without.
    note.reset();

    Bundles::Unload(bundle);
    EXPECT_FALSE(bundle.IsValid());
    EXPECT_FALSE(Templates::Exists("Forest/tree"));
    EXPECT_FALSE(Templates::Instantiate("Forest/tree"));
    EXPECT_EQ(Assets::Load<Settings>("Forest/settings"), nullptr);
    EXPECT_EQ(Assets::Load<Note>("forest/hello"), nullptr);
    EXPECT_FALSE(Assets::Exists("pictures/forest/leaf"));
    EXPECT_FALSE(SceneManager::Exists("Forest"));
    EXPECT_FALSE(Unpacked());
    EXPECT_EQ(settings->speed, 4) << "whoever holds an asset keeps it";
}

TEST_F(BundleContentTest, TheGamesOwnFilesWin) {
    // The same template path as in the bundle, with 9 where the bundled one has 2.
    assets.Write("templates/Forest/tree.json", R"({"root": {"name": "Tree", "components": [{"type": "BundleTest.Marker", "fields": {"value": 9}}]}})");
    ASSERT_TRUE(Bundles::Load(Forest().Write(), "forest-scene").IsValid());
    EXPECT_EQ(MarkerOf(Templates::Instantiate("Forest/tree")), 9);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Forest"));
    EXPECT_EQ(MarkerOf(Object::Find("Glade")), 7);
    EXPECT_EQ(MarkerOf(Object::Find("Tree")), 9) << "the scene places the game's template";
}

TEST_F(BundleContentTest, OneBundleAKey) {
    // The argument is the Marker value in the scene, so the two bundles share a name and differ in
    // their bytes.
    auto v1 = Forest(1).Write();
    auto v2 = Forest(2).Write();
    Bundle first = Bundles::Load(v1, "forest-scene");
    EXPECT_EQ(Bundles::Load(v1, "forest-scene"), first) << "the same bytes are the bundle already loaded";
    Bundle second = Bundles::Load(v2, "forest-scene");
    ASSERT_TRUE(second.IsValid());
    // Loading other bytes under a key in use ends the earlier handle, though nothing here unloads
    // it.
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(Bundles::Loaded(), std::vector<Bundle>{second});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Forest"));
    EXPECT_EQ(MarkerOf(Object::Find("Glade")), 2);
}

TEST_F(BundleContentTest, RefusedBundlesLeaveNothingBehind) {
    auto good = Forest().Write();
    // The bundle layout is valid here, so the refusal has to come from reading the catalogue
    // inside it.
    auto badCatalogue = Forest().Add("catalogue.json", R"({"entries": {"x": {"path": "../x", "kind": "asset"}}})").Write();
    auto file = data.Path() / "forest.bundle";
    ASSERT_TRUE(Files::WriteBytes(file, good));
    struct Case {
        const char* what;
        // Held as a function so that the load runs inside the loop, after that case's LogCapture
        // exists. A bundle loaded while the table is built would log too early to be counted.
        std::function<Bundle()> load;
    };
    const Case cases[] = {
        {"a catalogue with a hostile path", [&] { return Bundles::Load(badCatalogue, "forest-scene"); }},
        {"the wrong crc", [&] { return Bundles::Load(good, "forest-scene", Crc32::Of(good) + 1); }},
        {"a file with the wrong crc", [&] { return Bundles::LoadFile(file, Crc32::Of(good) + 1); }},
        {"a hostile key", [&] { return Bundles::Load(good, "../forest"); }},
        {"no such file", [&] { return Bundles::LoadFile(data.Path() / "none.bundle"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.load().IsValid());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(Bundles::Loaded().empty());
        EXPECT_FALSE(Templates::Exists("Forest/tree"));
        EXPECT_FALSE(Unpacked());
    }
    // The same file loads with its true checksum, which shows that the refusals above left it
    // usable.
    Bundle shipped = Bundles::LoadFile(file, Crc32::Of(good));
    ASSERT_TRUE(shipped.IsValid());
    EXPECT_EQ(shipped.Key(), "forest") << "a file is loaded under its manifest name";
}

}  // namespace
