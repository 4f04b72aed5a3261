/*
 * Plays a character's clips and its spoken lines. PlayVoice turns the type of each configured
 * voice into a name through TypeVoiceName, compares it with the requested name and plays the match
 * on the voice source, replacing the line in progress. PlayOn is the plain path for a clip on a
 * given source, and does nothing when either is missing.
 */
#include "objects/CharacterSounds.h"

#include <array>

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(Voice, "Sandbox.Gameplay.Characters.Voice") {
    t.Field("typeVoice", &Voice::typeVoice);
    t.Field("sound", &Voice::sound);
}

ENGINE_REGISTER(CharacterSounds, "Sandbox.Gameplay.Characters.CharacterSounds") {
    t.Field("_setClothesClip", &CharacterSounds::_setClothesClip);
    t.Field("_setHatClip", &CharacterSounds::_setHatClip);
    t.Field("_setItemInArmClip", &CharacterSounds::_setItemInArmClip);
    t.Field("_getItemInArmClip", &CharacterSounds::_getItemInArmClip);
    t.Field("_tapClip", &CharacterSounds::_tapClip);
    t.Field("_dropClip", &CharacterSounds::_dropClip);
    t.Field("_fallClip", &CharacterSounds::_fallClip);
    t.Field("_happyClip", &CharacterSounds::_happyClip);
    t.Field("_seatClip", &CharacterSounds::_seatClip);
    t.Field("_characterSource", &CharacterSounds::_characterSource);
    t.Field("_voice", &CharacterSounds::_voice);
    t.Field("_2DSource", &CharacterSounds::_2DSource);
    t.Field("_voices", &CharacterSounds::_voices);
}

std::string_view TypeVoiceName(TypeVoice voice) {
    // The position in this array is the numeric value of TypeVoice, so both must keep the same
    // order: 0 gives "bathing" and 15 gives "sleeping", while 16 is out of range and gives an
    // empty name.
    static constexpr std::array<std::string_view, 16> kNames = {
        "bathing",         "bye",           "dislike_reaction_1", "dislike_reaction_2",
        "dislike_reaction_3", "dislike_takes_object", "hi_1", "hi_2",
        "karaoke_rhythm",  "karaoke_slow",  "like_reaction_1",    "like_reaction_2",
        "like_reaction_3", "like_takes_object", "eating",         "sleeping"};
    auto index = static_cast<size_t>(voice);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

void CharacterSounds::PlayOn(const engine::Ref<engine::AudioSource>& source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!source) return;
    if (auto played = clip.Get()) source->PlayOneShot(played);
}

void CharacterSounds::PlayVoice(std::string_view nameVoice, bool isLoop) {
    const Voice* line = nullptr;
    for (const auto& voice : _voices)
        if (TypeVoiceName(voice.typeVoice) == nameVoice) {
            // The first match wins; a later entry of the same type is not reached.
            line = &voice;
            break;
        }
    // An unknown name leaves before the stop below, so the current line plays on. A known name
    // without a clip does stop it, and silence follows.
    if (!line || !_voice) return;
    if (_voice->IsPlaying()) _voice->Stop();
    auto clip = line->sound.Get();
    _voice->SetClip(clip);
    _voice->SetLoop(isLoop);
    if (!clip) return;
    // Play takes the clip and loop flag set on the source above, while PlayOneShot is handed its
    // clip directly.
    if (isLoop) _voice->Play();
    else _voice->PlayOneShot(clip);
}

void CharacterSounds::StopVoice() {
    if (_voice && _voice->IsPlaying()) _voice->Stop();
}

}  // namespace objects
