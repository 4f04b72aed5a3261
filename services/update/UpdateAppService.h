#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "services/update/UpdateAppData.h"
#include "services/update/UpdateAppPopupService.h"
#include "services/update/UpdateType.h"

namespace services {

// The update check: asks the version service for the minimum and the latest build and
// compares them with the running build.
class UpdateAppService {
public:
    static constexpr const char* kCheckPath = "/version-manager/shared-api/check-version";
    static constexpr int kRequestTimeoutSeconds = 5;

    struct Builds {
        long long minimum = 0;
        long long latest = 0;
    };

    UpdateAppService() = default;
    // Without a popup service the decision is only logged.
    UpdateAppService(UpdateAppData data, std::shared_ptr<UpdateAppPopupService> popupService);

    // Completes at once without a version server, and without a popup whenever the request
    // fails (the token firing during the request counts as a failure).
    engine::Task<> ValidateAppVersionAsync(engine::CancellationToken token);

    static UpdateType Decide(long long current, const Builds& builds);
    // The reply's two builds, or none when either is missing, not a whole number, negative, or
    // when the minimum lies above the latest: an answer that cannot be trusted asks for nothing.
    static std::optional<Builds> ReadReply(const std::string& text);

private:
    engine::Task<std::optional<Builds>> GetAppVersionDataAsync(std::string url, std::string appId,
                                                               std::string platform, engine::CancellationToken token);

    UpdateAppData _updateAppData;
    std::shared_ptr<UpdateAppPopupService> _updateAppPopupService;
};

}  // namespace services
