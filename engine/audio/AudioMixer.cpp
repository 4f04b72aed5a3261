/*
 * Builds mixers from JSON and works out their group levels. Parsing checks the whole description
 * and gives no mixer on the first error; groups and snapshots are then addressed by index through
 * weak handles. Each group has a level moved by snapshots and may have a held level that overrides
 * it. Transitions change only the former, a step at a time, and a group's gain multiplies the
 * levels from it up to the root.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/Decibels.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/audio/detail/Resets.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SafePath.h"
#include "engine/io/TextAssets.h"

namespace engine {

// Completed only here, which keeps the public constructor out of reach of other code while
// make_shared can use it.
struct AudioMixer::Private {};

AudioMixer::AudioMixer(const Private&) {}

namespace {

// Lets the name getters return a reference even when their handle is none.
const std::string kNoName;

std::unordered_map<std::string, std::shared_ptr<AudioMixer>>& MixerCache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<AudioMixer>>;
    return *cache;
}

// NaN is tested first because clamp would let it through; it becomes the silent floor. Infinities
// end at the nearer limit.
float ClampDb(float db) { return std::isnan(db) ? kSilentDecibels : std::clamp(db, kSilentDecibels, kMaxDecibels); }

// Optional members of a JSON object: an absent one leaves out as it is; false when present
// and of the wrong kind.
bool ReadString(const Json::Value& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadDb(const Json::Value& object, const char* key, float& db) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) return false;
    db = ClampDb(it->get<float>());
    return true;
}

}  // namespace

// ---- groups and snapshots ---------------------------------------------------------------------

AudioMixerGroup::operator bool() const {
    auto m = mixer_.lock();
    // Groups are only ever appended during parsing, so an index stays right for the mixer's whole
    // life.
    return m && index_ >= 0 && index_ < static_cast<int>(m->groups_.size());
}

const std::string& AudioMixerGroup::Name() const {
    if (!*this) return kNoName;
    // The reference points into the mixer and lasts only as long as something else keeps that
    // mixer alive; the temporary lock ends with this statement.
    return mixer_.lock()->groups_[static_cast<size_t>(index_)].name;
}

float AudioMixerGroup::Gain() const {
    if (!*this) return 1.0f;
    return mixer_.lock()->ChainGain(index_);
}

bool AudioMixerGroup::operator==(const AudioMixerGroup& o) const {
    // Compares ownership instead of locking, so handles to the same destroyed mixer still match,
    // as do two default handles.
    return index_ == o.index_ && !mixer_.owner_before(o.mixer_) && !o.mixer_.owner_before(mixer_);
}

AudioMixerSnapshot::operator bool() const {
    auto m = mixer_.lock();
    return m && index_ >= 0 && index_ < static_cast<int>(m->snapshots_.size());
}

const std::string& AudioMixerSnapshot::Name() const {
    if (!*this) return kNoName;
    return mixer_.lock()->snapshots_[static_cast<size_t>(index_)].name;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    // Once the mixer is gone this does nothing, without a log entry.
    if (auto m = mixer_.lock()) m->TransitionTo(*this, seconds);
}

// ---- the mixer --------------------------------------------------------------------------------

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view resourcePath) {
    detail::AudioSystem::Install();
    std::string key(resourcePath);
    auto& cache = MixerCache();
    // Entries are strong, unlike the clip cache, so a mixer survives having no users. Failures are
    // not stored: each further load tries the file again and logs again.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = SafePath::Join(TextAssets::Root() / "audio", key + ".json");
    std::optional<std::string> text = file && Files::Exists(*file) ? Files::ReadText(*file) : std::nullopt;
    if (!text) {
        Log::Error("Audio mixer '" + key + "' not found");
        return nullptr;
    }
    auto mixer = Parse(*text, key);
    if (mixer) cache[key] = mixer;
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view jsonText, std::string_view name) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioMixer> {
        Log::Error("Audio mixer '" + std::string(name) + "' not loaded: " + why);
        return nullptr;
    };
    auto parsed = Json::Parse(jsonText);
    if (!parsed) return fail(parsed.error);
    const auto& root = *parsed.value;
    if (!root.is_object()) return fail("not an object");

    // Must be owned by a shared_ptr before the first lookup below, because handles are made
    // through shared_from_this.
    auto mixer = std::make_shared<AudioMixer>(Private{});
    mixer->name_ = std::string(name);

    auto groups = root.find("groups");
    if (groups == root.end() || !groups->is_array() || groups->empty()) return fail("needs a list of groups");
    std::vector<std::string> parents;
    // Parent names are only collected in this pass and resolved in the next, so a child may be
    // listed before its parent.
    for (const auto& g : *groups) {
        Group group;
        if (!g.is_object() || !ReadString(g, "name", group.name) || group.name.empty()) {
            return fail("a group needs a name");
        }
        if (mixer->FindGroup(group.name)) return fail("group '" + group.name + "' twice");
        std::string parent;
        if (!ReadDb(g, "volume", group.defaultDb)) return fail("group '" + group.name + "': volume must be a number");
        if (!ReadString(g, "parent", parent)) return fail("group '" + group.name + "': parent must be a name");
        group.snapshotDb = group.defaultDb;
        parents.push_back(parent);
        mixer->groups_.push_back(std::move(group));
    }
    // Starts at 1 because group 0 is the root and keeps parent -1, the value that ends the walk in
    // ChainGain.
    for (size_t i = 1; i < mixer->groups_.size(); ++i) {
        int parent = 0;
        if (!parents[i].empty()) {
            auto p = mixer->FindGroup(parents[i]);
            if (!p) return fail("group '" + mixer->groups_[i].name + "': no parent '" + parents[i] + "'");
            parent = p.index_;
        }
        mixer->groups_[i].parent = parent;
    }
    if (!parents[0].empty()) return fail("the root group '" + mixer->groups_[0].name + "' has a parent");
    // Every chain must reach the root.
    for (size_t i = 0; i < mixer->groups_.size(); ++i) {
        int at = static_cast<int>(i);
        for (size_t steps = 0; at > 0; ++steps) {
            // With n groups a sound chain reaches the root in at most n - 1 moves, so more than n
            // means a loop. Of three groups where 1 and 2 are each other's parent, the walk goes
            // 1, 2, 1, 2, 1 and fails when steps is 4.
            if (steps > mixer->groups_.size()) return fail("groups form a cycle at '" + mixer->groups_[i].name + "'");
            at = mixer->groups_[static_cast<size_t>(at)].parent;
        }
    }

    if (root.contains("exposed")) {
        const auto& exposed = root["exposed"];
        if (!exposed.is_object()) return fail("\"exposed\" must map parameter names to groups");
        for (auto it = exposed.begin(); it != exposed.end(); ++it) {
            if (!it.value().is_string()) return fail("exposed '" + it.key() + "' must name a group");
            auto group = mixer->FindGroup(it.value().get<std::string>());
            if (!group) return fail("exposed '" + it.key() + "': no group '" + it.value().get<std::string>() + "'");
            // Stored by index. Two parameters may name the same group, and then they set and clear
            // the same held level.
            mixer->exposed_.push_back({it.key(), group.index_});
        }
    }

    if (root.contains("snapshots")) {
        const auto& snapshots = root["snapshots"];
        if (!snapshots.is_array()) return fail("\"snapshots\" must be a list");
        for (const auto& s : snapshots) {
            Snapshot snap;
            if (!s.is_object() || !ReadString(s, "name", snap.name) || snap.name.empty()) {
                return fail("a snapshot needs a name");
            }
            // Filled for all groups first, so the list runs parallel to the groups and the listed
            // volumes overwrite by index. With groups at 0 and -6 and only the second listed at
            // -20, the result is 0 and -20.
            for (const auto& g : mixer->groups_) snap.db.push_back(g.defaultDb);
            if (s.contains("volumes")) {
                const auto& volumes = s["volumes"];
                if (!volumes.is_object()) return fail("snapshot '" + snap.name + "': \"volumes\" must be an object");
                for (auto it = volumes.begin(); it != volumes.end(); ++it) {
                    auto group = mixer->FindGroup(it.key());
                    if (!group) return fail("snapshot '" + snap.name + "': no group '" + it.key() + "'");
                    if (!it.value().is_number()) return fail("snapshot '" + snap.name + "': '" + it.key() + "' must be a number");
                    snap.db[static_cast<size_t>(group.index_)] = ClampDb(it.value().get<float>());
                }
            }
            mixer->snapshots_.push_back(std::move(snap));
        }
    }
    if (!mixer->snapshots_.empty()) {
        // Replaces the level taken from the group's own volume: a group at -6 whose first snapshot
        // says -10 starts at -10.
        for (size_t i = 0; i < mixer->groups_.size(); ++i) mixer->groups_[i].snapshotDb = mixer->snapshots_[0].db[i];
    }
    // Each failure returns earlier, so the audio system only gets complete mixers, including those
    // parsed directly rather than loaded.
    detail::AudioSystem::Track(mixer);
    return mixer;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        // The match is exact and case-sensitive.
        if (groups_[i].name == name) return AudioMixerGroup(Self(), static_cast<int>(i));
    }
    return {};
}

AudioMixerGroup AudioMixer::Root() const {
    return groups_.empty() ? AudioMixerGroup{} : AudioMixerGroup(Self(), 0);
}

std::vector<AudioMixerGroup> AudioMixer::Groups() const {
    std::vector<AudioMixerGroup> out;
    for (size_t i = 0; i < groups_.size(); ++i) out.push_back(AudioMixerGroup(Self(), static_cast<int>(i)));
    return out;
}

AudioMixerSnapshot AudioMixer::FindSnapshot(std::string_view name) const {
    for (size_t i = 0; i < snapshots_.size(); ++i) {
        // Parsing lets snapshot names repeat; the first one wins here, and the others are
        // reachable through Snapshots.
        if (snapshots_[i].name == name) return AudioMixerSnapshot(Self(), static_cast<int>(i));
    }
    return {};
}

std::vector<AudioMixerSnapshot> AudioMixer::Snapshots() const {
    std::vector<AudioMixerSnapshot> out;
    for (size_t i = 0; i < snapshots_.size(); ++i) out.push_back(AudioMixerSnapshot(Self(), static_cast<int>(i)));
    return out;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (const auto& e : exposed_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto* e = FindExposed(parameter);
    if (!e) return false;
    // The snapshot level underneath is left alone and keeps following transitions while this one
    // is held.
    groups_[static_cast<size_t>(e->group)].heldDb = ClampDb(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto* e = FindExposed(parameter);
    if (!e) return false;
    // Gives the level in effect, held or from snapshots. For an unknown name the caller's variable
    // stays untouched.
    decibels = groups_[static_cast<size_t>(e->group)].Db();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto* e = FindExposed(parameter);
    if (!e) return false;
    // The group jumps at once to wherever snapshots have moved it meanwhile. Held at -30 while a
    // transition went from 0 to -10, it comes back at -10.
    groups_[static_cast<size_t>(e->group)].heldDb.reset();
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> out;
    for (const auto& e : exposed_) out.push_back(e.name);
    return out;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    // Refuses empty and expired handles as well; past this point the index is valid for this
    // mixer's snapshots.
    if (!snapshot || snapshot.mixer_.lock().get() != this) {
        Log::Warning("Audio mixer '" + name_ + "': transition to a snapshot of another mixer ignored");
        return;
    }
    const auto& target = snapshots_[static_cast<size_t>(snapshot.index_)].db;
    // Written as a negation so that NaN, like zero and negative times, takes the immediate path. A
    // running transition is dropped, or its next step would overwrite these levels.
    if (!(seconds > 0.0f)) {
        for (size_t i = 0; i < groups_.size(); ++i) groups_[i].snapshotDb = target[i];
        transition_.reset();
        return;
    }
    Transition t;
    // Starts from the present snapshot levels, even halfway through another transition, so a
    // change of target causes no jump. Held levels are not used, which keeps them out of the
    // result after they are cleared.
    for (const auto& g : groups_) t.from.push_back(g.snapshotDb);
    t.to = target;
    t.seconds = seconds;
    transition_ = std::move(t);
}

float AudioMixer::GroupDecibels(const AudioMixerGroup& group) const {
    // A group of another mixer is treated like none, since its index would pick an unrelated level
    // here; 0 dB means unchanged.
    if (!group || group.mixer_.lock().get() != this) return 0.0f;
    return groups_[static_cast<size_t>(group.index_)].Db();
}

void AudioMixer::Step(float seconds) {
    if (!transition_) return;
    auto& t = *transition_;
    t.elapsed += seconds;
    // Frame steps that sum to the transition's length finish it, float rounding or not.
    double k = t.elapsed >= t.seconds - 1e-6 ? 1.0 : t.elapsed / t.seconds;
    for (size_t i = 0; i < groups_.size(); ++i) {
        // Computed from the stored start rather than the last value, so rounding does not build
        // up. From -20 to 0 over 2 s, k is 0.25 after 0.5 s and the level is -15.
        groups_[i].snapshotDb = static_cast<float>(t.from[i] + (t.to[i] - t.from[i]) * k);
    }
    // Comes last because t refers into the optional that this empties.
    if (k >= 1.0) transition_.reset();
}

float AudioMixer::ChainGain(int group) const {
    float gain = 1.0f;
    // Ends at the root's parent of -1; the cycle check in parsing guarantees it gets there.
    // Factors of 0.5 for the group and 0.5 for the root give 0.25.
    for (int at = group; at >= 0; at = groups_[static_cast<size_t>(at)].parent) {
        gain *= DecibelsToGain(groups_[static_cast<size_t>(at)].Db());
    }
    return gain;
}

// A mixer with no other owner is destroyed here, and its group and snapshot handles then read as
// none. One still owned elsewhere lives on, but a later load builds a new one.
void detail::ResetMixerCache() { MixerCache().clear(); }

}  // namespace engine
