#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"

namespace services {

// The rate-us prompt: a score kept in the preferences and the store's review prompt, shown at
// most once in 3 days. Showing it resets the score and marks the app rated, but only when the
// store really ran a review flow.
class RateUs : public engine::Component {
    ENGINE_REFLECT(RateUs);

public:
    // The controller in use (the first that started), or none: callers test it.
    static inline engine::Ref<RateUs> instance;

    static constexpr const char* RateUsDialoguePreferencesKey_Score = "RateUsDialogue_Score";
    static constexpr const char* RateUsDialoguePreferencesKey_Rated = "RateUsDialogue_Rated";
    static constexpr const char* RateUsDialoguePreferencesKey_LastShownTime = "RateUsDialoguePreferencesKey_LastShownTime";
    static constexpr std::int64_t kMinSecondsBetweenShows = 259200;  // 3 days

    void Start() override;

    int GetScore() const;
    void SetScore(int score);
    bool GetRated() const;
    void SetRated(bool rated);
    void IncreamentScore(int increment);
    // isCounter: shown because of the score, so the Amazon dialog comes without its delay.
    void ShowRateUsPopup(bool isCounter);

private:
    void MarkShown();
    void RequestReviewAndroid();
    engine::Task<> RequestReviewAmazon(bool isCounter);

    bool _amazonDialogPending = false;
};

}  // namespace services
