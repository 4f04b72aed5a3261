/*
 * Gives the bundle tests their surroundings: registered content types, temporary folders, a reset
 * engine and a ready-made forest bundle. SetUp points the engine's persistent and assets paths at
 * the fixture's two folders before the reset, and TearDown puts the earlier assets root back. The
 * JSON built at the end names the types and fields registered at the top, so the two have to
 * change together.
 */
#include "tests/engine/bundle/BundleTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/scene/Reflection.h"

using namespace engine;

namespace bundletest {

ENGINE_REGISTER(Marker, "BundleTest.Marker") { t.Field("value", &Marker::value); }
ENGINE_REGISTER(Settings, "BundleTest.Settings") { t.Field("speed", &Settings::speed); }
ENGINE_REGISTER(OtherSettings, "BundleTest.OtherSettings") { t.Field("size", &OtherSettings::size); }

namespace {
// Registers the Note loader during static initialization, as one callback that loads and one that
// tells whether the file exists. Both map a path the same way: forest/hello becomes
// notes/forest/hello.txt.
const bool kNoteLoader = [] {
    Assets::RegisterLoader<Note>(
        [](const std::string& path) -> std::shared_ptr<Note> {
            auto text = Files::ReadText(Assets::FullPath("notes/" + path + ".txt"));
            return text ? std::make_shared<Note>(Note{*text}) : nullptr;
        },
        [](const std::string& path) { return Files::Exists(Assets::FullPath("notes/" + path + ".txt")); });
    return true;
}();
}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bundle-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so it needs a writable string, and
    // it returns that same buffer.
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& text) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void BundleTest::SetUp() {
    (void)kNoteLoader;
    Files::SetPersistentDataPath(data.Path());
    previousAssets_ = Assets::Root();
    Assets::SetRoot(assets.Path().string());
    Engine::Reset();
    SceneData::Install();
}

void BundleTest::TearDown() {
    // The reset comes while the temporary folders still exist, since they are members and go after
    // TearDown.
    Engine::Reset();
    Assets::SetRoot(previousAssets_);
}

bool BundleTest::FramesUntil(const std::function<bool()>& done, int limitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before the clock, so one that already holds plays no frame and one
    // met by the last frame still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Engine::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string BundleTest::SceneJson(int value) {
    return R"({"objects": [{"name": "Glade", "components": [{"type": "BundleTest.Marker", "fields": {"value": )" +
           std::to_string(value) + R"(}}]}, {"template": "Forest/tree", "id": 5}]})";
}

// Returned by value so a test can add files before writing. The template's Marker is 2, apart from
// the scene's default 7.
BundleWriter BundleTest::Forest(int value) {
    BundleWriter writer("forest", 3);
    writer.Add("scenes/Forest.json", SceneJson(value))
        .Add("templates/Forest/tree.json", R"({"root": {"name": "Tree", "components": [{"type": "BundleTest.Marker", "fields": {"value": 2}}]}})")
        .Add("data/Forest/settings.json", R"({"type": "BundleTest.Settings", "fields": {"speed": 4}})")
        .Add("notes/forest/hello.txt", "hello from the forest")
        .Add("pictures/forest/leaf.png", std::string("\x89PNG\r\n\x1a\n", 8));
    return writer;
}

}  // namespace bundletest
