// The game executable itself, started the bundle way against a loopback content server that
// stalls or answers with nonsense, and with a preferences path that is a folder: every time it
// reaches the main menu before its frames run out, and nothing is thrown.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/Crc32.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/net/TestServer.h"
#include "tests/engine/io/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::TestServer;
using Behaviour = TestServer::Behaviour;

constexpr const char* kProduct = "sandboxhouse";  // assets/data/BundlesController.json
// Its presence in the output is the test's sign that the main menu was reached.
constexpr const char* kMenuLine = "[message] ScreenUtils.GetAspectRatio(): ";

struct GameRun {
    // Stays -1 when the game could not be started, which fails the check for 0.
    int status = -1;
    std::string output;
};

// Gives the game a home folder of its own, with an app.json that names the test server and a
// device.json that fixes platform and build number. Start runs the game as a child process and
// collects its output; Serve sets what the server answers.
class HostileStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // The authored identity, its content server this one.
        auto app = engine::Json::Parse(engine::Files::ReadText(fs::path(SANDBOX_ASSETS_DIR) / "config/app.json").value_or(""));
        ASSERT_TRUE(app);
        // The platform and build number in this path match those in device.json below; they must
        // change together, or the replies would be set for a folder the game does not ask for.
        folder = "/cdn/" + (*app.value)["applicationIdentifier"].get<std::string>() + "/android/120/";
        (*app.value)["remote"]["contentServer"] = server.BaseUrl() + "/cdn/";
        ASSERT_TRUE(engine::Files::WriteText(home.Path() / "app.json", engine::Json::Write(*app.value)));
        ASSERT_TRUE(engine::Files::WriteText(home.Path() / "device.json",
                                             R"({"platform": "android", "buildNumber": "120", "reachability": "online"})"));
        fs::create_directories(home.Path() / "preferences.json");  // a folder where the file should be
    }

    // The game for 2400 frames (40 s of its time) from the bundle start-up scene.
    GameRun Start() {
        std::string home_ = home.Path().string();
        // The dummy drivers let the game run without a screen or sound device. timeout ends a hung
        // run after 120 real seconds with a code other than 0, and 2>&1 puts error output into the
        // text that is searched.
        std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SANDBOX_APP_CONFIG='" + home_ +
                              "/app.json' SANDBOX_PREFS_FILE='" + home_ + "/preferences.json' timeout 120 '" +
                              SANDBOX_EXECUTABLE + "' --headless --frames 2400 --seed 1 --scene BundleIntro --data-dir '" +
                              home_ + "/data' --device-profile '" + home_ + "/device.json' 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        // Read to the end before pclose, which closes the reading side; doing that early would
        // lose output and could end the game on its next write.
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
        int status = pclose(pipe);
        // An end by signal has no exit code, so it becomes -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    void Serve(const std::string& file, TestServer::Reply reply) { server.Set("GET", folder + file, reply); }

    std::string folder;  // the content folder of the authored identity

    TestServer server;
    engine::test::TempFolder home;
};

TEST_F(HostileStartTest, TheMainMenuOpensWhateverTheContentServerDoes) {
    // The bundle is well formed and the list carries its true checksum, so a case fails through
    // the server's behaviour and not through a mismatch here.
    auto bundle = engine::BundleWriter(kProduct).Add("scenes/Garden.json", R"({"objects": []})").Write();
    const std::string bytes(bundle.begin(), bundle.end());
    const std::string list = R"([{"name": ")" + std::string(kProduct) + R"(.bundle", "crc": ")" +
                             engine::Crc32::ToText(engine::Crc32::Of(bundle)) + R"("}])";
    // The text before the @ is only user information; the host is what follows it. The redirect
    // thus leaves the content server's host while keeping its port.
    const std::string away = "http://localhost:1@127.0.0.2:" + std::to_string(server.Port()) + "/" + kProduct + ".bundle";
    struct Case {
        const char* what;
        TestServer::Reply list;
        TestServer::Reply bundle;
        bool stalls;  // else it may also fail before the deadline, as fast as the run goes
    };
    // The list over the cap is 2 << 20 = 2,097,152 opening brackets. Fields left out of a reply
    // keep their defaults.
    const Case cases[] = {
        {"the list stalls", {.body = list, .behaviour = Behaviour::Stall}, {.body = bytes}, true},
        {"the bundle stalls", {.body = list}, {.body = bytes, .behaviour = Behaviour::Stall}, true},
        {"no answer at all", {.body = list, .delay = std::chrono::seconds(60)}, {}, true},
        {"noise for a list", {.body = list, .behaviour = Behaviour::Garbage}, {.body = bytes}, false},
        {"a list over the cap", {.body = std::string(2u << 20, '[')}, {.body = bytes}, false},
        {"noise for a bundle", {.body = list}, {.body = bytes, .behaviour = Behaviour::Garbage}, false},
        {"a redirect elsewhere", {.body = list}, {.status = 302, .headers = {{"Location", away}}}, false},
        {"the connection dropped", {.body = list}, {.behaviour = Behaviour::Drop}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files kept from the case before could stand in for the download, so each case starts
        // without a data folder.
        fs::remove_all(home.Path() / "data");
        Serve("checksum.json", c.list);
        Serve(std::string(kProduct) + ".bundle", c.bundle);
        GameRun run = Start();
        EXPECT_EQ(run.status, 0) << run.output;
        // A stall must end by the deadline message. Elsewhere a plain failure counts too: output
        // with only "Download failed" passes for noise but not for a stalled list.
        std::size_t gaveUp = run.output.find("[message] Download too slow; opening the main menu\n");
        if (!c.stalls && gaveUp == std::string::npos) gaveUp = run.output.find("[message] Download failed\n");
        EXPECT_NE(gaveUp, std::string::npos) << run.output;
        // The search starts at the message found above, so a menu line printed earlier does not
        // count. If none was found it starts at 0, because a search from npos would find nothing.
        EXPECT_NE(run.output.find(kMenuLine, gaveUp == std::string::npos ? 0 : gaveUp), std::string::npos)
            << "the main menu after it";
        EXPECT_EQ(run.output.find("[exception]"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("is not a file; preferences last for this run only"), std::string::npos);
        // The game must leave the folder in place and not put a file there.
        EXPECT_TRUE(fs::is_directory(home.Path() / "preferences.json"));
    }
}

}  // namespace
