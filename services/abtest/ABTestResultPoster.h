#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "frame/storage/AppSection.h"

namespace services {

// Reports to the A/B service that an experiment this install takes part in succeeded. Posts
// through the WebContentRequester on its own object (added when missing); keep it off the
// ABTestRequester's object, whose answers it would read as its own.
class ABTestResultPoster : public engine::Component {
    ENGINE_REFLECT(ABTestResultPoster);

public:
    static constexpr const char* kSuccessPath = "/apps/ab-testing/success";

    // Empty: the A/B server's address + kSuccessPath, or no reporting when none is configured.
    std::string _successUrl;

    void PostABTestSuccess(frame::AppStorageKey storageKey);
    void OnSuccess(const std::string& response);
    void OnFail();

    void OnCreate() override;

private:
    std::string SuccessUrl() const;
};

}  // namespace services
