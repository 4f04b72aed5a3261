// The room soak: seeded random play of one room with its invariants checked at every rest.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneData.h"
#include "engine/core/Scene.h"
#include "tools/soak/SoakRun.h"

namespace {

void PrintUsage() {
    std::puts(
        "usage: room-soak [options]\n"
        "  --events N    input events to inject (default 2000)\n"
        "  --seed S      seed of the run; the same seed replays the same run (default 1)\n"
        "  --room NAME   the room scene to play (default SoakRoom, the soak's own test room)\n"
        "  --verbose     print every gesture and the game's log\n"
        "Each run keeps its data folder and preferences in a fresh folder of its own.");
}

// The whole text must be a decimal number of zero or more: "12" passes, while "", "12x" and "-3"
// are refused. The out value is written even on refusal, so callers must test the result first.
bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    soak::SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long long n = 0;
        // An option that needs a value but comes last fails this test and falls through to the bad
        // option branch, so argv is not read past its end.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        } else if (a == "--verbose") {
            options.verbose = true;
        } else if (a == "--events" && hasValue && Number(argv[i + 1], n)) {
            options.events = static_cast<long>(n);
            // Steps over the value just used, or the next round would take it for an option.
            ++i;
        } else if (a == "--seed" && hasValue && Number(argv[i + 1], n)) {
            options.seed = static_cast<uint64_t>(n);
            ++i;
        } else if (a == "--room" && hasValue) {
            options.room = argv[++i];
        } else {
            std::fprintf(stderr, "bad option: %s\n", a.c_str());
            PrintUsage();
            return 2;
        }
    }

    engine::Engine::Reset();
    // The soak's own room and its content sit beside the tests, not among the shipped assets.
    const std::filesystem::path soakData = SANDBOX_SOAK_DATA_DIR;
    // The folder is captured by value because the callback outlives this statement. A name that
    // cannot be joined to the folder, or that is no regular file, gives nullopt.
    engine::Assets::AddFileSource([soakData](const std::string& relative) -> std::optional<std::string> {
        auto path = engine::SafePath::Join(soakData, relative);
        if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
        return path->string();
    });
    engine::SceneData::Install();
    engine::SceneData::SetStrict(true);
    if (!engine::SceneData::Exists(options.room)) {
        std::fprintf(stderr, "no room scene named '%s'\n", options.room.c_str());
        return 2;
    }
    auto builds = std::vector<std::string>{};
    for (int i = 0; !engine::SceneManager::SceneNameAt(i).empty(); ++i) builds.push_back(engine::SceneManager::SceneNameAt(i));
    // A room outside the build list goes at the end, so the scenes already listed keep their
    // indexes: with three of them at 0 to 2, the room gets 3.
    if (engine::SceneManager::BuildIndexOf(options.room) < 0) builds.push_back(options.room);
    engine::SceneManager::SetBuildList(builds);

    // A fresh data folder and preferences file of the run's own, so that a seed replays exactly.
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("room-soak-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may bear this name and must go
    // first.
    std::filesystem::remove_all(home);
    // This also makes the home folder itself, where the preferences file is placed.
    std::filesystem::create_directories(home / "data");
    engine::Files::SetPersistentDataPath(home / "data");
    engine::Preferences::SetFilePath(home / "prefs.json");
    engine::AppInfo::Load(engine::AppInfo::DefaultPath());
    engine::DeviceFacts facts;
    // The device facts are fixed here, not read from the machine. At 4096 MB an AnimationDisabler
    // in the room turns itself off, its limit being 2048.
    facts.reachability = engine::Reachability::Offline;
    facts.memoryMb = 4096;
    engine::DeviceProfile::Set(facts);

    int status = soak::RunSoak(options);
    // The engine is reset before the folder its data and preferences paths point into is deleted.
    engine::Engine::Reset();
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing, so the run's own status is
    // still returned.
    std::filesystem::remove_all(home, ignored);
    return status;
}
