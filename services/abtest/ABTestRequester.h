#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "frame/storage/AppSection.h"
#include "services/abtest/ABTestResultPoster.h"
#include "services/abtest/ActiveABTestList.h"
#include "toolkit/platform/AppPlatform.h"

namespace services {

// Asks the A/B service once an install which variant of each of this app's experiments the
// device belongs to and stores each answer under its ABTest key. Requests through the
// WebContentRequester on its own object (added when missing).
class ABTestRequester : public engine::Component {
    ENGINE_REFLECT(ABTestRequester);

public:
    static constexpr const char* kExperimentsPath = "/apps/ab-testing/experiments";

    // Empty: the A/B server's address + kExperimentsPath, or no request when none is configured.
    std::string _requestUrl;
    engine::AssetRef<ActiveABTestList> _activeTests{ActiveABTestList::kAssetPath};
    bool _requestTestOnAwake = true;
    bool _testOnlyNewInstalls = true;
    frame::AppStorageKey _currentABTestType = frame::AppStorageKey::ParentalGate;
    engine::Ref<ABTestResultPoster> _poster;
    bool _android = true;
    bool _ios = true;
    bool _amazon = true;

    static inline std::map<toolkit::AppPlatform, bool> _testingPlatforms;
    static inline bool s_appPreviouslyInstalled = false;

    static bool HasTestOnThisPlatform();
    void RequestABTest();
    void OnSuccess(const std::string& response);
    void OnFail();

    void OnCreate() override;

private:
    std::string RequestUrl() const;
};

}  // namespace services
