/*
 * Gathers the clips a character can sound and sends them to three separate sources. Clothing,
 * hand, fall, happy and seat sounds go through PlayOnCharacter to _characterSource, tap and drop
 * go straight to _2DSource, and the voice lines in _voices have _voice to themselves. Both kinds
 * of one-shot end in the same static PlayOn, so a rule about playing a clip belongs there.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace objects {

// The voice line names; a line is found by its value's name.
enum class TypeVoice {
    // The numbers are written out, so moving a line or adding one leaves the other values as they
    // are.
    bathing = 0,
    bye = 1,
    dislike_reaction_1 = 2,
    dislike_reaction_2 = 3,
    dislike_reaction_3 = 4,
    dislike_takes_object = 5,
    hi_1 = 6,
    hi_2 = 7,
    karaoke_rhythm = 8,
    karaoke_slow = 9,
    like_reaction_1 = 10,
    like_reaction_2 = 11,
    like_reaction_3 = 12,
    like_takes_object = 13,
    eating = 14,
    sleeping = 15,
};

// The result is a view, not a copy, so the text behind it has to outlive the caller's use of it.
std::string_view TypeVoiceName(TypeVoice voice);

struct Voice {
    ENGINE_REFLECT(Voice);

public:
    // An entry whose type was left unset counts as a bathing line.
    TypeVoice typeVoice = TypeVoice::bathing;
    engine::AssetRef<engine::AudioClip> sound;
};

// A character's sound clips and its named voice lines.
class CharacterSounds : public engine::Component {
    ENGINE_REFLECT(CharacterSounds);

public:
    void PlaySetClothes() { PlayOnCharacter(_setClothesClip); }
    void PlaySetHat() { PlayOnCharacter(_setHatClip); }
    void PlaySetItemInArm() { PlayOnCharacter(_setItemInArmClip); }
    void PlayGetItemInArm() { PlayOnCharacter(_getItemInArmClip); }
    void PlayFall() { PlayOnCharacter(_fallClip); }
    void PlayHappy() { PlayOnCharacter(_happyClip); }
    void PlaySeat() { PlayOnCharacter(_seatClip); }
    void PlayTap() { PlayOn(_2DSource, _tapClip); }
    void PlayDrop() { PlayOn(_2DSource, _dropClip); }

    // The first line of that name replaces whatever line plays; an unknown name changes nothing.
    void PlayVoice(std::string_view nameVoice, bool isLoop);
    void StopVoice();
    engine::Ref<engine::AudioSource> VoiceSource() const { return _voice; }

    engine::AssetRef<engine::AudioClip> _setClothesClip, _setHatClip, _setItemInArmClip, _getItemInArmClip, _tapClip,
        _dropClip, _fallClip, _happyClip, _seatClip;
    // Voice lines have a source of their own, apart from the one-shots.
    engine::Ref<engine::AudioSource> _characterSource, _voice, _2DSource;
    std::vector<Voice> _voices;

private:
    void PlayOnCharacter(const engine::AssetRef<engine::AudioClip>& clip) { PlayOn(_characterSource, clip); }
    static void PlayOn(const engine::Ref<engine::AudioSource>& source, const engine::AssetRef<engine::AudioClip>& clip);
};

}  // namespace objects
