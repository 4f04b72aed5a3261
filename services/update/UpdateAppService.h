#pragma once
#include <optional>
#include <string>

#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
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

    // Completes at once without a version server, and without a popup whenever the request
    // fails (the token firing during the request counts as a failure).
    engine::Task<> ValidateAppVersionAsync(engine::CancellationToken token);

    static UpdateType Decide(long long current, const Builds& builds);
    // The reply's two builds, or none when either is missing or not a whole number.
    static std::optional<Builds> ReadReply(const std::string& text);

private:
    engine::Task<std::optional<Builds>> GetAppVersionDataAsync(std::string url, std::string appId,
                                                               std::string platform, engine::CancellationToken token);
};

}  // namespace services
