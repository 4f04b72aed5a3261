/*
 * Keeps the install's A/B status in preferences as a name rather than a number. Reading and
 * writing both go through ToString, so a name changed there no longer matches what installs have
 * stored.
 */
#include "services/abtest/ABTestStatus.h"

#include "frame/storage/AppPlayerPrefs.h"

namespace services {

const char* ToString(ABTestStatus status) {
    switch (status) {
        case ABTestStatus::NotRequested: return "NotRequested";
        case ABTestStatus::Launched: return "Launched";
        case ABTestStatus::Success: return "Success";
        case ABTestStatus::Fail: return "Fail";
        case ABTestStatus::SuccessFail: return "SuccessFail";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "NotRequested";
}

std::optional<ABTestStatus> ParseABTestStatus(std::string_view name) {
    // Each enumerator must be listed: one left out would be written by name but read back as
    // NotRequested.
    for (auto status : {ABTestStatus::NotRequested, ABTestStatus::Launched, ABTestStatus::Success, ABTestStatus::Fail,
                        ABTestStatus::SuccessFail})
        if (name == ToString(status)) return status;
    return std::nullopt;
}

ABTestStatus ReadABTestStatus() {
    auto text = frame::AppPlayerPrefs::GetString(frame::AppSection::ABTest, frame::AppStorageKey::MainABTestStatus,
                                                 ToString(ABTestStatus::NotRequested));
    return ParseABTestStatus(text).value_or(ABTestStatus::NotRequested);
}

void WriteABTestStatus(ABTestStatus status) {
    frame::AppPlayerPrefs::SetString(frame::AppSection::ABTest, frame::AppStorageKey::MainABTestStatus,
                                     ToString(status));
}

}  // namespace services
