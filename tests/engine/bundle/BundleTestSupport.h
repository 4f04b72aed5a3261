#pragma once
// What the bundle tests share: a persistent folder and an assets folder of their own, and
// a few reflected types for bundle content.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneData.h"

namespace bundletest {

class Marker : public engine::Component {
    ENGINE_REFLECT(Marker);

public:
    int value = 0;
};

class Settings : public engine::DataAsset {
    ENGINE_REFLECT(Settings);

public:
    int speed = 0;
};

class OtherSettings : public engine::DataAsset {
    ENGINE_REFLECT(OtherSettings);

public:
    int size = 0;
};

// An asset type of the kind other facilities register: its loader reads the file the asset
// registry resolves for the path.
struct Note {
    std::string text;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// A fresh engine with its own persistent and assets folders for each test.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays frames until done() holds (worker-thread HTTP completions need real time too).
    static bool FramesUntil(const std::function<bool()>& done, int limitMs = 10000);

    // A small bundle: scene "Forest" holding one Marker (value), template "Forest/tree",
    // data asset "Forest/settings" (speed), a note and a picture.
    static engine::BundleWriter Forest(int value = 7);

    static std::string SceneJson(int value);

    TempFolder data;
    TempFolder assets;

private:
    std::string previousAssets_;
};

}  // namespace bundletest
