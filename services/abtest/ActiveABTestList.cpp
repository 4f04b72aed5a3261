/*
 * Maps between the service's experiment names and local storage keys by scanning one list: the
 * names go out with the request, and each answered name is turned back into a key.
 */
#include "services/abtest/ActiveABTestList.h"

#include "engine/scene/Reflection.h"

namespace services {

std::vector<std::string> ActiveABTestList::GetExperimentKeys() const {
    std::vector<std::string> keys;
    for (const auto& pair : _thisAppActiveTests) keys.push_back(pair.ExperimentKey);
    return keys;
}

frame::AppStorageKey ActiveABTestList::GetStorageKey(const std::string& experimentKey) const {
    // The first match wins, so a repeated ExperimentKey hides the later pair's TestType.
    for (const auto& pair : _thisAppActiveTests)
        if (pair.ExperimentKey == experimentKey) return pair.TestType;
    return frame::AppStorageKey::UnknownExperiment;
}

ENGINE_REGISTER(ABTestPair, "MMP.ABTesting.ABTestPair") {
    t.Field("ExperimentKey", &ABTestPair::ExperimentKey);
    t.Field("TestType", &ABTestPair::TestType);
}

ENGINE_REGISTER(ActiveABTestList, "MMP.ABTesting.ActiveABTestList") {
    t.Field("_thisAppActiveTests", &ActiveABTestList::_thisAppActiveTests);
}

}  // namespace services
