/*
 * Shared support for the audio tests: a fixture with a silent backend, a temporary assets folder
 * and a builder of WAVE files. A test that needs its own files creates a TempAssets, writes bytes
 * from SilentWav into it and loads them by their path under audio/. The assets root is global
 * state, so both the fixture and TempAssets put the sandbox root back when they end.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/io/TextAssets.h"

namespace engine::test {

// Every audio test starts from a reset engine with the silent backend and the shipped assets.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Audio::Init(true);
    }
    void TearDown() override {
        Engine::Reset();
        TextAssets::SetRoot(SANDBOX_ASSETS_DIR);
    }
};

// An assets folder of its own, removed at the end; clips are written under audio/.
class TempAssets {
public:
    TempAssets() {
        // mkdtemp replaces the six X's in the buffer it is given, so it needs this writable
        // string. Each instance gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "sandbox-audio-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) root_ = made;
        TextAssets::SetRoot(root_);
    }
    ~TempAssets() {
        // The root is pointed back first, so it does not name a folder that is being deleted.
        TextAssets::SetRoot(SANDBOX_ASSETS_DIR);
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        auto path = root_ / "audio" / relative;
        // Lets a clip be written into a subfolder that does not exist yet.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path root_;
};

// A PCM WAVE file of silence with the given layout.
inline std::vector<uint8_t> SilentWav(int frequency, int channels, int bits, int64_t frames) {
    std::vector<uint8_t> out;
    // Appends the lowest bytes of v first, the little-endian order WAVE uses: 22050 is 0x5622 and
    // goes out as 22, 56.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&out](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(text[i]));
    };
    // Bytes per frame over all channels: 2 channels of 16 bits make 4.
    uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    uint32_t data = static_cast<uint32_t>(frames) * block;
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header. The 36 is 4 for "WAVE", 24 for the fmt chunk
    // and 8 for the data header.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is uncompressed PCM.
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(frequency), 4);
    put(static_cast<uint32_t>(frequency) * block, 4);
    put(block, 2);
    put(static_cast<uint32_t>(bits), 2);
    tag("data");
    put(data, 4);
    out.resize(out.size() + data, 0);
    return out;
}

}  // namespace engine::test
