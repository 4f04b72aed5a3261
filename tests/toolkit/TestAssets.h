/*
 * Gives a test its own asset root: the constructor makes a unique temporary directory and points
 * engine::Assets at it, and the destructor puts the earlier root back.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Assets.h"

// An assets folder of the test's own, for authored files; the real one comes back after.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "toolkit-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        previous_ = engine::Assets::Root();
        engine::Assets::SetRoot(path_.string());
    }
    ~TempAssets() {
        engine::Assets::SetRoot(previous_);
        // With ec given, a filesystem error is not thrown from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path path_;
    std::string previous_;
};
