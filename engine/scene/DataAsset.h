#pragma once
#include <string>

namespace engine {

// Base of typed data assets: authored values in assets/data/<path>.json, loaded with
// Assets::Load<T>(path). One instance per path lives for the whole process (until
// Engine::Reset), so state set on it carries across scenes.
class DataAsset {
public:
    DataAsset() = default;
    virtual ~DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    // The path it was loaded from; empty for one made in code.
    const std::string& Path() const { return path_; }

    // Runs once its authored fields are set.
    virtual void OnLoad() {}

private:
    friend struct DataAssetAccess;
    std::string path_;
};

}  // namespace engine
