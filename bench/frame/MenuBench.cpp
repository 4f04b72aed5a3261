#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/harness/Harness.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "frame/services/ThematicMode.h"

namespace {

using namespace engine;

// The authored main menu at phone size, two seconds in, with a data folder and preferences of
// its own; the themed offer already answered unless it is to show.
class Menu {
public:
    explicit Menu(bool offer)
        : home_(std::filesystem::temp_directory_path() / ("menu-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        harness_ = std::make_unique<Harness>();
        Log::SetConsoleEnabled(false);
        Files::SetPersistentDataPath(home_ / "data");
        Preferences::SetFilePath(home_ / "prefs.json");
        AppIdentity id;
        id.productName = "Sandbox House";
        AppInfo::Set(id);
        DeviceFacts facts;
        facts.reachability = Reachability::Offline;
        facts.memoryMb = 4096;
        DeviceProfile::Set(facts);
        Screen::SetSize(2340, 1080);
        if (!offer) frame::ThematicMode::SaveChoice(false);
        Engine::RunStartupHooks();
        ok_ = harness_->LoadScene("MainMenu") && Graphics::OpenOffscreen(2340, 1080);
        harness_->StepSeconds(2.0f);
        Graphics::DrawFrame();  // paints the stand-ins and text once
    }
    ~Menu() {
        Graphics::Close();
        harness_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    bool Ok() const { return ok_; }
    Harness& H() { return *harness_; }

private:
    std::filesystem::path home_;
    std::unique_ptr<Harness> harness_;
    bool ok_ = false;
};

// One frame of the menu drawn into an off-screen 2340 x 1080 surface (what every screenshot and
// a window without acceleration cost); range(0) shows the themed offer over it.
void BM_DrawMainMenu2340x1080(benchmark::State& state) {
    Menu menu(state.range(0) != 0);
    if (!menu.Ok()) {
        state.SkipWithError("the menu did not load");
        return;
    }
    for (auto _ : state) Graphics::DrawFrame();
    state.counters["drawn"] = Graphics::LastDrawnCount();
}
BENCHMARK(BM_DrawMainMenu2340x1080)->ArgName("offer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One headless frame of the menu, nothing drawn: updates, culling and visibility.
void BM_MainMenuFrameHeadless(benchmark::State& state) {
    Menu menu(false);
    if (!menu.Ok()) {
        state.SkipWithError("the menu did not load");
        return;
    }
    Graphics::Close();
    for (auto _ : state) menu.H().Step();
}
BENCHMARK(BM_MainMenuFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
