#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "frame/storage/AppSection.h"

namespace services {

// One experiment of this app and the ABTest key its record is stored under.
struct ABTestPair {
    ENGINE_REFLECT(ABTestPair);

public:
    std::string ExperimentKey;
    frame::AppStorageKey TestType = frame::AppStorageKey::UnknownExperiment;
};

// This app's experiments.
class ActiveABTestList : public engine::DataAsset {
    ENGINE_REFLECT(ActiveABTestList);

public:
    static constexpr const char* kAssetPath = "services/ActiveABTestList";

    std::vector<ABTestPair> _thisAppActiveTests;

    std::vector<std::string> GetExperimentKeys() const;
    // UnknownExperiment when no pair has that key.
    frame::AppStorageKey GetStorageKey(const std::string& experimentKey) const;
};

}  // namespace services
