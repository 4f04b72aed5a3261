#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A group of a mixer that sources route their output to. A weak handle: none when empty or
// when its mixer is gone, and a source routed to none plays straight to the output.
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;
    explicit operator bool() const;
    const std::string& Name() const;  // empty when none
    std::shared_ptr<AudioMixer> Mixer() const { return mixer_.lock(); }
    // Linear gain through this group and every parent up to the root; 1 when none.
    float Gain() const;
    bool operator==(const AudioMixerGroup& o) const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::weak_ptr<AudioMixer> mixer, int index) : mixer_(std::move(mixer)), index_(index) {}
    std::weak_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

// A stored set of group levels a mixer can move to over time.
class AudioMixerSnapshot {
public:
    AudioMixerSnapshot() = default;
    explicit operator bool() const;
    const std::string& Name() const;  // empty when none
    std::shared_ptr<AudioMixer> Mixer() const { return mixer_.lock(); }
    // Moves the mixer's levels to this snapshot's in seconds (0: at once).
    void TransitionTo(float seconds) const;

private:
    friend class AudioMixer;
    AudioMixerSnapshot(std::weak_ptr<AudioMixer> mixer, int index) : mixer_(std::move(mixer)), index_(index) {}
    std::weak_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

// A mixer asset: a tree of groups with a level each in decibels, exposed parameters that name
// group levels ("MusicVolume"), and snapshots. Levels move linearly in decibels during a
// transition, one step a frame. A parameter set by SetFloat is held there and snapshots leave
// it alone until ClearFloat hands it back.
//
// Stored as JSON under assets/audio:
//   { "groups": [ {"name": "Master"}, {"name": "Music", "parent": "Master", "volume": 0} ],
//     "exposed": { "MusicVolume": "Music" },
//     "snapshots": [ {"name": "Default", "volumes": {"Music": 0}} ] }
// The first group is the root; a group without a parent hangs under it. A snapshot gives every
// group it does not list the group's own "volume". The first snapshot is the starting state.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // "mixers/main" reads assets/audio/mixers/main.json; loaded once and shared until engine
    // reset. None (logged) when absent or malformed.
    static std::shared_ptr<AudioMixer> Load(std::string_view resourcePath);
    // From JSON text; none (logged, naming the mixer) when malformed.
    static std::shared_ptr<AudioMixer> Parse(std::string_view jsonText, std::string_view name);

    const std::string& Name() const { return name_; }

    AudioMixerGroup FindGroup(std::string_view name) const;  // none when absent
    AudioMixerGroup Root() const;
    std::vector<AudioMixerGroup> Groups() const;
    AudioMixerSnapshot FindSnapshot(std::string_view name) const;
    std::vector<AudioMixerSnapshot> Snapshots() const;

    // Exposed parameters in decibels, clamped to [-80, 20]. False for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> ExposedParameters() const;

    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    bool InTransition() const { return transition_.has_value(); }

    // Level of a group in decibels and its own linear gain (parents not included).
    float GroupDecibels(const AudioMixerGroup& group) const;

    // Frame loop only: moves a running transition on by seconds.
    void Step(float seconds);

    struct Private;
    explicit AudioMixer(const Private&);

private:
    friend class AudioMixerGroup;
    friend class AudioMixerSnapshot;

    struct Group {
        std::string name;
        int parent = -1;
        float defaultDb = 0;
        float snapshotDb = 0;           // where snapshots have put it
        std::optional<float> heldDb;    // set through an exposed parameter
        float Db() const { return heldDb.value_or(snapshotDb); }
    };
    struct Snapshot {
        std::string name;
        std::vector<float> db;  // one a group
    };
    struct Exposed {
        std::string name;
        int group;
    };
    struct Transition {
        std::vector<float> from, to;
        double seconds = 0, elapsed = 0;
    };

    std::weak_ptr<AudioMixer> Self() const { return std::const_pointer_cast<AudioMixer>(shared_from_this()); }
    const Exposed* FindExposed(std::string_view name) const;
    float ChainGain(int group) const;

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::vector<Exposed> exposed_;
    std::optional<Transition> transition_;
};

}  // namespace engine
