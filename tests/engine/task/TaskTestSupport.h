#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // Frames stepped until done() holds (0 when it already does), or -1 past the limit.
    static int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (done()) return frames;
            Engine::Frame();
        }
        return -1;
    }
};

// Writes "<tag><frame>" on its updates, so tests see where a resumption falls in the frame.
class PhaseProbe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Update() override { Write("U"); }
    void LateUpdate() override { Write("L"); }
    void Write(const char* tag) const {
        if (log) log->push_back(tag + std::to_string(Time::FrameCount()));
    }
};

}  // namespace engine::testing
