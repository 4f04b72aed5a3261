#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

// A folder of the test's own holding the data folder ("data") and the preferences file; the
// data folder the process had comes back when it goes.
class TestHome {
public:
    explicit TestHome(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))),
          oldData_(engine::Files::PersistentDataPath()) {
        Wipe();
    }
    ~TestHome() {
        engine::Files::SetPersistentDataPath(oldData_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // Points the engine here again, keeping what is stored (an engine reset forgets the paths).
    void Point() const {
        engine::Files::SetPersistentDataPath(Data());
        engine::Preferences::SetFilePath(dir_ / "prefs.json");
    }
    // Empties the folder, as on a first start, and points the engine here.
    void Wipe() const {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Point();
    }

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path Data() const { return dir_ / "data"; }

private:
    std::filesystem::path dir_;
    std::filesystem::path oldData_;
    static inline int counter_ = 0;
};

// Steps frames until done() holds, for work that crosses threads; false after that many seconds.
template <typename F>
bool FramesUntil(F done, int seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine::Engine::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
