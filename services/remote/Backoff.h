#pragma once

namespace services {

// Waits between attempts at a remote service that keeps failing: 2 s, doubling each time up
// to 5 minutes, so an unreachable server is not asked every 2 s for ever.
class Backoff {
public:
    static constexpr float kFirstSeconds = 2;
    static constexpr float kMaxSeconds = 300;

    // The wait before the next attempt; each call doubles the one after.
    float Next() {
        float wait = next_;
        next_ = next_ * 2 > kMaxSeconds ? kMaxSeconds : next_ * 2;
        return wait;
    }
    void Reset() { next_ = kFirstSeconds; }

private:
    float next_ = kFirstSeconds;
};

}  // namespace services
