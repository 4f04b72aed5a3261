#pragma once
#include <cstdint>
#include <optional>

namespace engine {

// A review flow the store handed out; launch it to show the store's review card.
struct ReviewInfo {
    std::uint64_t id = 0;
};

struct ReviewRequest {
    std::optional<ReviewInfo> info;  // none on failure
    int errorCode = 0;               // the store's error code when info is none
};

// The store's in-app review flow. The desktop stand-in answers at once and records both
// steps in DeviceCalls ("StoreReview.Request", "StoreReview.Launch"). Main thread.
class StoreReview {
public:
    static ReviewRequest Request();
    // False for a flow this store did not hand out, or one already launched.
    static bool Launch(const ReviewInfo& info);
    // Tests: later requests fail with this code; 0 lets them succeed again.
    static void SetFailure(int errorCode);
    static void Reset();
};

}  // namespace engine
