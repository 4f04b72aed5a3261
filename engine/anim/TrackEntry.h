#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class AnimationState;
struct AnimationEvent;

// One animation played on one track of an animation state, reached by a generation-checked
// handle: it reads as none once the entry has ended (after its end callback), or once its state
// is gone. Every getter of a dead handle returns a neutral value and every setter does nothing.
class TrackEntry {
public:
    using Handler = std::function<void(TrackEntry)>;
    using EventHandler = std::function<void(TrackEntry, const AnimationEvent&)>;

    TrackEntry() = default;

    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TrackEntry&) const = default;

    int Track() const;                         // -1 for none
    const std::string& AnimationName() const;  // empty for none and for the empty animation
    bool IsEmptyAnimation() const;
    float Duration() const;       // of the animation; the mix for the empty animation
    float TrackTime() const;      // seconds played, after the delay, scaled by the entry's time scale
    float AnimationTime() const;  // position within the animation (the current loop)
    bool IsComplete() const;      // completed at least once
    bool Loop() const;
    void SetLoop(bool loop);
    float TimeScale() const;  // 0 holds the first frame
    void SetTimeScale(float scale);
    float MixDuration() const;  // how long the entry it replaced stays alive before its end
    void SetMixDuration(float seconds);
    float Delay() const;

    // Callbacks of this entry only; they run before the state-wide ones. Removing is by token.
    EventToken OnStart(Handler handler);
    EventToken OnInterrupt(Handler handler);
    EventToken OnEnd(Handler handler);
    EventToken OnComplete(Handler handler);
    EventToken OnEvent(EventHandler handler);
    void RemoveHandler(EventToken token);

private:
    friend class AnimationState;
    TrackEntry(uint32_t state, uint32_t stateGeneration, uint32_t index, uint32_t generation)
        : state_(state), stateGeneration_(stateGeneration), index_(index), generation_(generation) {}

    uint32_t state_ = 0;
    uint32_t stateGeneration_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
