/*
 * Decides when to ask the player for a store review and runs the flow of the store in use.
 * ShowRateUsPopup checks the time since the last prompt, then starts the Google or the Amazon
 * path; both go through MarkShown, which writes the time that holds back the next call. Score,
 * rated flag and time live in Preferences, so they don't depend on this object, and the first
 * controller to start becomes the shared instance.
 */
#include "services/rateus/RateUs.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/DeviceProfile.h"
#include "engine/device/StoreReview.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Preferences.h"
#include "engine/net/Links.h"
#include "engine/scene/Reflection.h"
#include "services/rateus/RateUsLocalization.h"
#include "services/rateus/UnixClock.h"

namespace services {

using engine::Log;
using engine::Preferences;

namespace {

// The comma expression registers the hook while the file's globals are initialised; the bool
// exists just to give that call a place to run.
const bool kResetRegistered = (engine::Engine::AddResetHook([] { RateUs::instance.Reset(); }), true);

// Accepts the text only if it is a number from start to end: "120" gives 120, while "120s", an
// empty text or a number too large for 64 bits gives none.
std::optional<std::int64_t> ParseSeconds(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void RateUs::Start() {
    if (instance) return;  // a later controller stays but is not used
    instance = engine::RefTo(this);
    object().KeepAcrossLoads();
}

int RateUs::GetScore() const {
    return Preferences::HasKey(RateUsDialoguePreferencesKey_Score) ? Preferences::GetInt(RateUsDialoguePreferencesKey_Score) : 0;
}

void RateUs::SetScore(int score) { Preferences::SetInt(RateUsDialoguePreferencesKey_Score, score); }

// A missing key and a stored value other than 1 both read as not rated.
bool RateUs::GetRated() const {
    return Preferences::HasKey(RateUsDialoguePreferencesKey_Rated) && Preferences::GetInt(RateUsDialoguePreferencesKey_Rated) == 1;
}

void RateUs::SetRated(bool rated) { Preferences::SetInt(RateUsDialoguePreferencesKey_Rated, rated ? 1 : 0); }

void RateUs::IncreamentScore(int increment) { SetScore(GetScore() + increment); }

void RateUs::ShowRateUsPopup(bool isCounter) {
    Log::Message("ShowRateUsPopup is called");
    const std::int64_t now = UnixClock::Now();
    // With no stored time, last stays 0 and elapsed is the whole clock value, so a first call
    // passes the waiting time.
    std::int64_t last = 0;
    if (Preferences::HasKey(RateUsDialoguePreferencesKey_LastShownTime)) {
        std::string stored = Preferences::GetString(RateUsDialoguePreferencesKey_LastShownTime);
        if (!stored.empty()) {
            if (auto parsed = ParseSeconds(stored)) {
                last = *parsed;
            } else {
                // A damaged value counts as shown now, so the prompt waits its 3 days.
                last = now;
                Preferences::SetString(RateUsDialoguePreferencesKey_LastShownTime, std::to_string(now));
                Log::Error("Failed to parse lastTimeShown!");
            }
        }
    }
    // A clock set back counts the same as one that moved on.
    const std::int64_t elapsed = now >= last ? now - last : last - now;
    // A damaged time was replaced by now above, so elapsed is 0 and the call ends here. A wait of
    // exactly the minimum passes.
    if (elapsed < kMinSecondsBetweenShows) {
        Log::Message("Short time Show Popup not shown");
        return;
    }
    switch (engine::DeviceProfile::Get().store) {
        case engine::Store::Google: RequestReviewAndroid(); break;
        case engine::Store::Amazon:
            // The flag keeps a second call from starting another dialog while the first is still
            // in its delay, when no new time has been stored yet.
            if (!_amazonDialogPending) engine::Forget(RequestReviewAmazon(isCounter));
            break;
        default: Log::Message("No review flow on this store; the prompt is not shown"); break;
    }
}

// Only a prompt that was really put in front of the player counts as shown.
void RateUs::MarkShown() {
    Preferences::SetString(RateUsDialoguePreferencesKey_LastShownTime, std::to_string(UnixClock::Now()));
    // Rated is set by showing the prompt, whatever the player answers, and the score starts again
    // from 0.
    SetRated(true);
    SetScore(0);
    Log::Message("Show Popup");
}

void RateUs::RequestReviewAndroid() {
    engine::ReviewRequest request = engine::StoreReview::Request();
    // Returning before MarkShown leaves the stored time untouched, so a failed request doesn't use
    // up the waiting time.
    if (!request.info) {
        Log::Error("Review flow request failed with error code " + std::to_string(request.errorCode));
        return;
    }
    MarkShown();
    engine::StoreReview::Launch(*request.info);
}

engine::Task<> RateUs::RequestReviewAmazon(bool isCounter) {
    // Taken before the wait because the controller may be destroyed meanwhile; the check after it
    // ends the task before a member is touched.
    engine::Ref<RateUs> self = engine::RefTo(this);
    _amazonDialogPending = true;
    // A call with isCounter set skips the one-second delay.
    if (!isCounter) co_await engine::Delay(1.0f);
    if (!self) co_return;
    // Once the wait is over the flag can go, because MarkShown stores the current time and the
    // time check holds back further calls.
    _amazonDialogPending = false;
    MarkShown();
    const std::string storeLink = "amzn://apps/android?p=" + engine::AppInfo::ApplicationIdentifier();
    // The link is captured by value, as the answer can come after this coroutine has ended and its
    // locals are gone.
    auto onAnswer = [storeLink](int button) {
        // Button 0 is the first label in the list below, the "now" choice; other answers do
        // nothing.
        if (button == 0) engine::Links::Open(storeLink);
    };
    engine::AlertDialog::Show(RateUsLocalization::GetDefaultLanguageRateUsTitle(),
                              RateUsLocalization::GetDefaultLanguageRateUsDescription(),
                              {RateUsLocalization::GetDefaultLanguageRateUsNow(),
                               RateUsLocalization::GetDefaultLanguageRateUsLater()},
                              onAnswer);
}

ENGINE_REGISTER(RateUs, "Services.RateUs") {}

}  // namespace services
