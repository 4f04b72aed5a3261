#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "services/stats/StatisticsEvent.h"

namespace services {

// Posts events to the maker's statistics service, one JSON object a request, and posts the
// ones that failed again while the device is online. One kept instance a process.
class AnalyticsSender : public engine::Component {
    ENGINE_REFLECT(AnalyticsSender);

public:
    struct AbTestVariant {
        std::string experiment_key;
        std::string variant_key;
    };

    static constexpr const char* kEventsPath = "/apps/stat/events";
    static constexpr const char* FIRST_START_COMPLETED = "FirstStartCompleted";
    static constexpr float kRepostSeconds = 30;
    static constexpr float kOfflineCheckSeconds = 10;
    static constexpr float kMaxRepostSeconds = 300;

    // The kept sender; none until one has started.
    static inline engine::Ref<AnalyticsSender> Instance;
    // "shelf-hash" was absent when the sender started.
    bool firstInstall = false;

    // The statistics server's address + kEventsPath; empty when no server is configured, and
    // then nothing is posted.
    static std::string s_EndpointUrl();
    static bool HasShelfHash();

    void TrackShelfClick(const std::string& bundleId, bool isInstalled);
    // Once an install: only on a first install and before "FirstStartCompleted" is stored.
    void TrackFirstStart(const AbTestVariant& abTestVariant);

    void Start() override;

private:
    StatisticsEvent MakeEvent(std::string type, engine::Json::Value payload) const;
    void Send(StatisticsEvent event);
    engine::Task<> Post(StatisticsEvent event);
    engine::Task<> RepostLoop();

    int _failedPosts = 0;
};

}  // namespace services
