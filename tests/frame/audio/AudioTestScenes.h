#pragma once
#include <string>

#include "engine/harness/Harness.h"
#include "../TestPrefs.h"

// Preferences in a folder of the test's own, then a harness for scene loads.
class AudioFrameTest : public ::testing::Test {
protected:
    FrameFixture fixture;
    engine::Harness harness;

    // A scene with a main camera, optionally carrying a listener, and extra objects.
    static std::string SceneWithCamera(const std::string& camera, bool listener, const std::string& extra = "") {
        std::string components = R"({"type": "Engine.Camera"})";
        if (listener) components += R"(, {"type": "Engine.AudioListener"})";
        return R"({"objects": [{"name": ")" + camera + R"(", "tag": "MainCamera", "components": [)" + components +
               "]}" + extra + "]}";
    }
};
