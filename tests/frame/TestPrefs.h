/*
 * Gives each test a reset engine, its own preferences file and a fixed app identity, then resets
 * and deletes again.
 */
#pragma once
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Preferences.h"

// A fresh engine with preferences in a folder of the test's own.
class FrameFixture {
public:
    FrameFixture() {
        engine::Engine::Reset();
        // The process id separates test runs side by side; the counter separates fixtures within
        // one process.
        dir_ = std::filesystem::temp_directory_path() / ("frame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // Clears leftovers of an earlier process with the same id.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::SetFilePath(dir_ / "prefs.json");
        engine::AppIdentity id;
        id.productName = "Sandbox House";
        id.version = "1.2.3";
        engine::AppInfo::Set(id);
    }
    ~FrameFixture() {
        engine::Engine::Reset();
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    // Inline, so files including this header share one counter.
    static inline int counter_ = 0;
};
