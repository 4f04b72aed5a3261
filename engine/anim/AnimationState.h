#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Event.h"

namespace engine {

struct SkeletonPose;

// Which animations play on the numbered tracks of one skeleton, and when. Higher tracks are
// applied over lower ones. Mixing affects timing only: an entry replaced with a mix stays alive
// (without events) until the new entry's mix has elapsed, then ends.
//
// Callbacks never run inside Set/Add/Clear: they are queued and fired at the end of the next
// Update, in the order raised; callbacks raised by a callback fire in the same pass. Per
// notification the entry's own handlers run first, then the state-wide ones.
//
//   start      the entry became its track's current entry
//   interrupt  the entry was taken off its track (replaced by a set, by the next queued entry, or
//              cleared); also for queued entries dropped before they started
//   complete   at every loop end of a looping entry; once for others, which then hold their last
//              frame until replaced
//   event      a user event of the animation, at its time
//   end        last callback of every entry; its handle reads as none afterwards
//
// Orders that follow from it:
//   set B over A (mix m)        interrupt A, start B, then end A at once (m = 0) or once m has
//                               elapsed; queued entries dropped by the set get interrupt and end
//                               after A's interrupt
//   A reaching queued B         A's events and complete up to the switch, interrupt A, start B,
//                               end A (mix 0) ...; B plays the rest of that update's time
//   empty animation (mix m)     interrupt A, start empty; after m: end A, complete empty, end
//                               empty, and the track is empty (unless an entry is queued after it)
//   clear track                 current: interrupt, end; then each queued: interrupt, end; then
//                               entries still mixing out: end
//   unknown animation name      logged as an error; the entry replaces like any other but has no
//                               length: start, complete and end fire in the next update
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Clears every track (their entries end at the next update) and plays from data from now on.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    // Replaces what the track plays, dropping what was queued on it. None for a negative track
    // or once disposed.
    TrackEntry SetAnimation(int track, std::string_view animation, bool loop);
    // Queues after the track's last entry. delay > 0 counts from the start of that entry;
    // delay <= 0 starts when it completes (its current loop, when looping), moved earlier by
    // -delay. On an empty track the entry starts at once and waits delay before playing.
    TrackEntry AddAnimation(int track, std::string_view animation, bool loop, float delay = 0);
    // An entry of no animation that lasts mix seconds and then leaves the track empty.
    TrackEntry SetEmptyAnimation(int track, float mix);
    TrackEntry AddEmptyAnimation(int track, float mix, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();

    TrackEntry Current(int track) const;  // none for an empty track
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // The mix used when the data names none for a pair; starts as the data's default mix.
    float DefaultMix() const { return defaultMix_; }
    void SetDefaultMix(float seconds) { defaultMix_ = seconds; }

    // Advances every track by delta seconds (times the state's time scale), then fires the
    // callbacks raised.
    void Update(float delta);
    // Writes the current entries' bone keys into pose (setup pose first, lower tracks first).
    void Apply(SkeletonPose& pose) const;
    // Ends every entry now, firing their callbacks, and refuses further animations. For the
    // owner's destruction.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // State-wide callbacks, after the entry's own.
    Event<TrackEntry>& Started() { return started_; }
    Event<TrackEntry>& Interrupted() { return interrupted_; }
    Event<TrackEntry>& Ended() { return ended_; }
    Event<TrackEntry>& Completed() { return completed_; }
    Event<TrackEntry, const AnimationEvent&>& UserEvent() { return userEvent_; }

    // Entries held (playing, queued, mixing out or awaiting their end); for tests.
    size_t LiveEntryCount() const { return slots_.size() - free_.size(); }

private:
    friend class TrackEntry;
    enum class Kind : uint8_t { Animation, Empty, Unknown };
    enum class Note : uint8_t { Start, Interrupt, End, Complete, Event };
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Handler {
        EventToken token;
        Note note;
        bool removed;
        TrackEntry::Handler fn;
        TrackEntry::EventHandler eventFn;
    };
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        bool ending = false;  // its end is queued; nothing more is raised for it
        Kind kind = Kind::Animation;
        const Animation* animation = nullptr;
        std::string name;
        int track = 0;
        bool loop = false;
        bool held = false;  // a finished non-looping entry holding its last frame
        int completions = 0;
        float cycleStart = 0;  // track time at which the current loop began
        uint32_t nextEvent = 0;
        float timeScale = 1;
        float mixDuration = 0;
        float delay = 0;
        float waiting = 0;  // delay still to pass before the track time runs (empty track only)
        float startAt = 0;  // queued: track time of the entry before it at which this one starts
        float trackTime = 0;
        std::vector<Handler> handlers;
    };
    struct MixOut {
        uint32_t entry;
        uint32_t incoming;
        uint32_t incomingGeneration;
        float elapsed;
    };
    struct Track {
        uint32_t current = kNone;
        std::vector<uint32_t> queue;
        std::vector<MixOut> mixingOut;
    };
    struct Pending {
        Note note;
        uint32_t entry;
        uint32_t event;
    };

    Slot* Resolve(const TrackEntry& e);
    const Slot* Resolve(const TrackEntry& e) const;
    TrackEntry HandleOf(uint32_t index) const;
    uint32_t NewEntry(int track, Kind kind, std::string_view animation, bool loop);
    Track* TrackFor(int track, const char* what);
    TrackEntry Place(int track, uint32_t entry, float mix, bool haveMix);
    TrackEntry Queue(int track, uint32_t entry, float delay, float mix, bool haveMix);
    float Length(const Slot& s) const;
    float PlannedEnd(const Slot& s, bool isCurrent) const;
    void Raise(Note note, uint32_t entry, uint32_t event = 0);
    void RaiseEnd(uint32_t entry);
    void Replace(Track& t, uint32_t next);
    void DropQueue(Track& t);
    void EndMixingOut(Track& t);
    void UpdateTrack(Track& t, float delta);
    void Advance(Slot& s, uint32_t index, float target);
    void Drain();
    void Dispatch(const Pending& p, bool quiet);
    float AnimationTime(const Slot& s) const;
    float FindMix(const Slot& from, const Slot& to) const;
    void Free(uint32_t index);
    EventToken AddHandler(const TrackEntry& e, Note note, TrackEntry::Handler fn, TrackEntry::EventHandler eventFn);
    void RemoveHandler(const TrackEntry& e, EventToken token);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<const SkeletonData>> retired_;  // kept until queued events are out
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Track> tracks_;
    std::vector<Pending> pending_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    bool draining_ = false;
    bool disposed_ = false;
    EventToken nextToken_ = 0;
    uint32_t registryIndex_ = 0;
    uint32_t registryGeneration_ = 0;

    Event<TrackEntry> started_, interrupted_, ended_, completed_;
    Event<TrackEntry, const AnimationEvent&> userEvent_;
};

}  // namespace engine
