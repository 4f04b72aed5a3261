// The game executable: a window where a display exists, or headless with time stepped 1/60 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/DesktopOpener.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/locale/Localization.h"
#include "engine/net/Links.h"
#include "engine/render/Fonts.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneData.h"

namespace {

// Parse fills this once from the command line and main reads it; an empty string means the option
// was not given. The one field changed afterwards is headless, which main switches on when no
// window can be opened.
struct Options {
    bool headless = false;
    std::string scene;  // empty: the first scene of the build list
    engine::ScreenSize size{2340, 1080};
    long frames = -1;  // run until quit
    std::string screenshot;
    std::string dataDir;
    // Optional, so that a given seed of 0 still differs from no seed at all; main leaves the
    // generator alone in the second case.
    std::optional<uint64_t> seed;
    std::string input;
    std::string deviceProfile;
};

void PrintUsage() {
    std::puts(
        "usage: sandbox [options]\n"
        "  --headless              no window; every frame advances time by 1/60 s\n"
        "  --scene NAME            start from this scene instead of the start-up scene\n"
        "  --size WxH              screen size in pixels (default 2340x1080)\n"
        "  --frames N              run N frames, then exit with status 0\n"
        "  --screenshot FILE.png   write a picture of the last frame\n"
        "  --data-dir DIR          the persistent data folder\n"
        "  --seed N                seed of the random generator\n"
        "  --input FILE            a scripted touch and key sequence, one event a line\n"
        "  --device-profile FILE   the device this run pretends to be");
}

// Reads the arguments from left to right into o, so a repeated option keeps its last value. On a
// bad argument it prints the reason to stderr and returns false, which main turns into exit status
// 2. --help never returns: it ends the process here with status 0, before anything is set up.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option. It captures i by reference and moves it on,
        // so the loop's own ++i then lands on the next option instead of reading the value as one.
        // At the end of the list it prints the complaint and returns nullptr, which each caller
        // passes on as false.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            PrintUsage();
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!(v = value("--scene"))) return false;
            o.scene = v;
        } else if (a == "--size") {
            if (!(v = value("--size"))) return false;
            auto size = engine::Screen::ParseSize(v);
            if (!size) {
                std::fprintf(stderr, "--size wants WxH, got '%s'\n", v);
                return false;
            }
            o.size = *size;
        } else if (a == "--frames") {
            if (!(v = value("--frames"))) return false;
            char* end = nullptr;
            o.frames = std::strtol(v, &end, 10);
            // strtol leaves end at the first character it did not use, so "12x" is refused because
            // of the x. A negative count is refused too, which leaves -1, run until quit, to the
            // default alone. 0 is accepted and starts the game without running a frame.
            if (*end || o.frames < 0) {
                std::fprintf(stderr, "--frames wants a count, got '%s'\n", v);
                return false;
            }
        } else if (a == "--screenshot") {
            if (!(v = value("--screenshot"))) return false;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!(v = value("--data-dir"))) return false;
            o.dataDir = v;
        } else if (a == "--seed") {
            if (!(v = value("--seed"))) return false;
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--input") {
            if (!(v = value("--input"))) return false;
            o.input = v;
        } else if (a == "--device-profile") {
            if (!(v = value("--device-profile"))) return false;
            o.deviceProfile = v;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", a.c_str());
            PrintUsage();
            return false;
        }
    }
    return true;
}

}  // namespace

// Exit status 2 means a bad option or input script, 1 means no scene to start from or a screenshot
// that could not be saved, and 0 is a normal end. The set-up runs in a fixed order: settings and
// language first, then window and audio, then the start-up hooks and the first scene.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    std::optional<engine::InputScript> script;
    if (!options.input.empty()) {
        std::string error;
        // Loaded before the engine is touched, so a bad script can simply return with nothing to
        // close.
        script = engine::InputScript::Load(options.input, &error);
        if (!script) {
            std::fprintf(stderr, "--input: %s\n", error.c_str());
            return 2;
        }
    }

    // AppInfo::DefaultPath honours SANDBOX_APP_CONFIG, so tests can point the remote addresses at their own servers.
    engine::AppInfo::Load(engine::AppInfo::DefaultPath());
    engine::Files::SetPersistentDataPath(options.dataDir.empty() ? engine::Files::ResolveDefaultPersistentPath()
                                                                 : engine::Files::Path(options.dataDir));
    if (!options.deviceProfile.empty()) engine::DeviceProfile::Load(options.deviceProfile);
    // The profile has to be loaded before its culture can be asked for, and the culture is handed
    // over before Localization::Load runs. A profile without a culture leaves the locale as it is.
    if (auto culture = engine::DeviceProfile::Get().cultureName) engine::Localization::SetSystemLocale(*culture);
    engine::Localization::Load();
    // Text that names no font follows the interface language.
    engine::Localization::LanguageChanged().Add([](const std::string&) {
        engine::Fonts::SetLanguage(engine::Localization::CurrentCode());
    });
    // The handler above was added after Load, so it only hears later changes; the language in
    // force now has to be passed on by hand.
    engine::Fonts::SetLanguage(engine::Localization::CurrentCode());
    // Seeded ahead of the start-up hooks and the first scene, so numbers they draw from this
    // generator repeat from run to run.
    if (options.seed) engine::Random::Seed(*options.seed);

    engine::Screen::SetProfile(options.size.width, options.size.height);
    if (!engine::Window::Open(options.size.width, options.size.height, options.headless)) {
        engine::Log::Warning("No window could be opened; running headless");
        // Flipping the option, not just opening the other kind of window, makes the later steps
        // agree: the link opener, the audio set-up and the clock in the frame loop all test it.
        options.headless = true;
        engine::Window::Open(options.size.width, options.size.height, true);
    }
    engine::Window::SetTitle(engine::AppInfo::ProductName());
    // With a window, accepted web and mail links go on to the desktop (when the device profile
    // allows it); headless runs only record them. Store links have no desktop counterpart.
    if (!options.headless) {
        engine::Links::SetOpener([](std::string_view url) {
            if (engine::DesktopOpener::IsOpenable(url)) engine::DesktopOpener::Open(url);
        });
    }
    engine::Audio::Init(options.headless);
    engine::SceneData::Install();

    // The start-up hooks (the game's bootstrap) run before the first scene loads.
    engine::Engine::RunStartupHooks();
    // With no --scene the first entry of the build list is used. An empty name stops the run below
    // without a load being tried.
    std::string first = options.scene.empty() ? engine::SceneManager::SceneNameAt(0) : options.scene;
    if (first.empty() || !engine::SceneManager::LoadSceneNow(first)) {
        engine::Log::Error("No scene to start from: '" + first + "'");
        engine::Window::Close();
        engine::Audio::Shutdown();
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    // Taken after the first scene has loaded, so the loading time does not show up as one huge
    // first time step.
    auto last = Clock::now();
    // A negative count makes the first test true for good, leaving a quit request as the way out.
    // With --frames 3 the body runs for frames 0, 1 and 2.
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine::Engine::QuitRequested()) break;
        // The script is fed and the window events are polled before Engine::Frame, so this frame's
        // input is in place when the frame runs. The script counts frames from 0.
        if (script) script->Feed(frame);
        engine::Window::PollEvents();
        // Headless frames keep this fixed step and never sleep: they run as fast as the machine
        // allows, and game time does not depend on its speed.
        float dt = engine::Engine::kSteppedDelta;
        if (!options.headless) {
            // A window runs on the wall clock, capped at the target frame rate.
            int fps = engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : 60;
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto now = Clock::now();
            // At 60 frames a second the budget is about 16.7 ms; if 10 ms have gone since the last
            // frame began, this sleeps for the other 6.7 ms. A frame already over budget does not
            // sleep.
            if (now - last < budget) std::this_thread::sleep_for(budget - (now - last));
            // The clock is read again because a sleep can overrun. The step passed to the frame
            // then covers the time that really went by, including the sleep.
            now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::Engine::Frame(dt);
    }

    int status = 0;
    // Must come before Quit and Close, while the last frame can still be read. A failed save
    // changes only the exit status; the shutdown below runs either way.
    if (!options.screenshot.empty() && !engine::Renderer::SaveScreenshot(options.screenshot)) status = 1;
    engine::Engine::Quit();
    engine::Window::Close();
    engine::Audio::Shutdown();
    return status;
}
