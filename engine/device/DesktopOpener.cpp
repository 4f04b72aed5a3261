/*
 * Checks an address, then starts the desktop's opener with it as a separate process, or hands the
 * same argument list to a replacement spawner when one is set. The reset hook restores the default
 * spawner.
 */
#include "engine/device/DesktopOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace engine {
namespace {

bool SpawnDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // These pointers borrow from argv's strings, which must stay alive through the spawn; the list
    // has to end in a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number directly instead of setting
    // errno. Success means the process started, not that the address opened.
    int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        Log::Error(std::string("Cannot start the desktop opener: ") + std::strerror(error));
        return false;
    }
    // Reaped off the main thread so it never lingers as a zombie and the frame never waits.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

struct State {
    std::mutex mutex;
    DesktopOpener::Spawner spawner;
};

State& S() {
    static State state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // Only the text is lowered, so the prefix must be given in lower case.
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

const bool kResetRegistered = (Engine::AddResetHook([] { DesktopOpener::SetSpawner({}); }), true);

}  // namespace

bool DesktopOpener::IsOpenable(std::string_view url) {
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    if (!clean) return false;
    if (StartsWithNoCase(url, "https://")) return url.size() > 8 && url[8] != '/';
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool DesktopOpener::Open(std::string_view url) {
    if (!DeviceProfile::Get().openLinksOnDesktop) return false;
    if (!IsOpenable(url)) {
        Log::Warning("The desktop opener takes only https and mailto links; refused");
        return false;
    }
    Spawner spawner;
    {
        std::lock_guard lock(S().mutex);
        // Copied so the spawner runs without the lock and may call SetSpawner itself.
        spawner = S().spawner;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    return spawner ? spawner(argv) : SpawnDetached(argv);
}

void DesktopOpener::SetSpawner(Spawner spawner) {
    std::lock_guard lock(S().mutex);
    S().spawner = std::move(spawner);
}

}  // namespace engine
