/*
 * Drives one character's skeleton by layering clips on separate tracks: a body clip underneath,
 * with hands, drag, clothes and sitting each on a track of its own. One-shot body clips hand
 * control back through a completion callback, normally to PlayIdle, which picks the next idle and
 * so keeps the chain going. Looping clips such as sleep, fall, drag and karaoke have no callback
 * and last until another body clip replaces them. The idle choice depends on shared state: two
 * clocks advanced by Step, the last idle number and the sleep flag.
 */
#include "objects/CharacterAnim.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "objects/Character.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterEyes.h"
#include "objects/CharacterSounds.h"
#include "world/AnimationAwaitables.h"

namespace objects {

CharacterAnim::CharacterAnim(engine::Ref<Character> character, engine::Ref<engine::Skeleton> skeleton,
                             engine::Ref<CharacterEyes> eyes)
    : _character(character), _skeletonAnimation(skeleton), _eyes(eyes) {}

void CharacterAnim::Step(float deltaTime) {
    _timeToBoring += deltaTime;
    _timeToRandomIdle += deltaTime;
}

std::string CharacterAnim::CurrentPlayingAnimationName() const {
    if (!_skeletonAnimation) return {};
    return _skeletonAnimation->Current(kBodyTrack).AnimationName();
}

void CharacterAnim::PlayBody(const std::string& animation, bool loop) {
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(kBodyTrack, animation, loop);
}

// Without a skeleton nothing is started and no callback is registered, so the idle chain doesn't
// begin.
void CharacterAnim::PlayOnceThenIdle(const std::string& animation) {
    if (!_skeletonAnimation) return;
    auto entry = _skeletonAnimation->SetAnimation(kBodyTrack, animation, false);
    // The driver lives as long as its character; a completion after that finds none.
    engine::Ref<Character> character = _character;
    entry.OnComplete([character](engine::TrackEntry) {
        if (character && character->Anim()) character->Anim()->PlayIdle();
    });
}

void CharacterAnim::Voice(const std::string& line, bool loop) {
    if (_character && _character->Sounds()) _character->Sounds()->PlayVoice(line, loop);
}

void CharacterAnim::StopVoice() {
    if (_character && _character->Sounds()) _character->Sounds()->StopVoice();
}

void CharacterAnim::SetEyesActive(bool active) {
    if (_eyes) _eyes->IsActive = active;
}

// Reads as empty-handed until the arms are set, which the constructor doesn't do.
bool CharacterAnim::HoldsItem(TypeArm arm) const {
    if (!_arms) return false;
    return arm == TypeArm::Left ? _arms->IsHaveLeftItem() : _arms->IsHaveRightItem();
}

// Picks the next body clip. A variation can only follow idle 1, so idle 2 or 3 always leads back
// to idle 1. For example, after idle 1 and once rested, a roll of 20 gives idle-2, 50 gives
// idle-3, 67 stays on idle-1, and 80 raises a hand if an item is held.
void CharacterAnim::PlayIdle() {
    // A one-shot that ends while the character is asleep lands here and resumes the sleep loop.
    if (_isSleep) {
        PlaySleep();
        return;
    }
    _isHandUpPlaying = false;
    SetEyesActive(true);
    _isSkateboarding = false;
    StopVoice();
    // Must be read before the reset to 1 below, since the roll depends on which idle ran last.
    int previous = _idleId;
    _idleId = 1;
    bool rested = _timeToRandomIdle > kRandomIdleTime;
    if (previous == 1) {
        int r = engine::Random::Range(1, 100);
        if (r <= 33) {
            if (rested) _idleId = 2;
        } else if (r <= 66) {
            if (rested) _idleId = 3;
        } else if (r >= 68 && rested && (HoldsItem(TypeArm::Left) || HoldsItem(TypeArm::Right))) {
            _isHandUpPlaying = true;
            PlayOnceThenIdle(HoldsItem(TypeArm::Left) ? "hand-up-left-play" : "hand-up-right-play");
            return;
        }
    }
    // Boredom overrides the variation just rolled, needs both clocks past their limits, and is
    // skipped in the shelf.
    bool inShelf = _character && _character->IsInShelf();
    if (!inShelf && _timeToBoring >= kBoringTime && rested) {
        PlayBoring();
        return;
    }
    PlayOnceThenIdle("idle-" + std::to_string(_idleId));
}

void CharacterAnim::PlayBoring() {
    // Counts as a variation, so the next PlayIdle returns to idle-1 without a roll.
    _idleId = 3;
    ResetTimer();
    PlayOnceThenIdle("boring");
}

// Starts idle-1 directly, bypassing the sleep check and the roll; both apply again when the clip
// completes into PlayIdle.
void CharacterAnim::PlaySimpleIdle() {
    _idleId = 1;
    PlayOnceThenIdle("idle-1");
}

void CharacterAnim::TryStopHandUpAnim() {
    if (_isHandUpPlaying) PlayIdle();
}

void CharacterAnim::PlayHi() {
    if (_isSleep) return;
    ResetTimer();
    // One number selects both the voice line and the clip, so they match.
    int n = engine::Random::Range(1, 3);
    Voice("hi_" + std::to_string(n));
    PlayOnceThenIdle("hi-" + std::to_string(n));
}

void CharacterAnim::PlaySleep() {
    ResetTimer();
    // Stays set across later clips and is cleared by PlayFall and PlayDrag, so being picked up
    // wakes the character.
    _isSleep = true;
    Voice("sleeping", true);
    PlayBody("sleep", true);
}

void CharacterAnim::PlayBye() {
    ResetTimer();
    // The eyes stay off for the length of the clip; PlayIdle turns them back on at its end.
    SetEyesActive(false);
    DownArm(TypeArm::Left);
    DownArm(TypeArm::Right);
    Voice("bye");
    PlayOnceThenIdle("bye");
}

void CharacterAnim::PlayKaraoke(TypeKaraoke type) {
    std::string name = type == TypeKaraoke::Slow ? "slow" : "rhythm";
    Voice("karaoke_" + name);
    PlayBody("karaoke-" + name, true);
}

// The sign of the force doesn't matter: 0.5 and -0.5 both start the loop, and further calls while
// riding don't restart it. Only exactly 0 ends it; 0.00005 neither starts nor stops it.
void CharacterAnim::PlaySkateboarding(float force) {
    engine::Log::Message("Skateboarding force: " + std::to_string(force));
    if (std::fabs(force) > 0.0001f && !_isSkateboarding) {
        ResetTimer();
        if (_character) _character->PlaySkateboardingSound();
        _isSkateboarding = true;
        PlayBody("skateboarding", true);
    } else if (force == 0 && _isSkateboarding) {
        PlayIdle();
    }
}

void CharacterAnim::StopSkateboarding() {
    // PlayIdle sees idle 1 as the previous one, so a variation may be rolled straight away.
    _idleId = 1;
    PlayIdle();
}

void CharacterAnim::PlayLike() {
    if (_isSleep) return;
    ResetTimer();
    SetEyesActive(false);
    Voice("like_takes_object");
    PlayOnceThenIdle("like-takes-object");
    engine::Log::Message("Anim: Play take like");
}

void CharacterAnim::PlayDislike() {
    if (_isSleep) return;
    ResetTimer();
    SetEyesActive(false);
    Voice("dislike_takes_object");
    PlayOnceThenIdle("dislike-takes-object");
    engine::Log::Message("Anim: Play take dislike");
}

void CharacterAnim::PlaySetLikeIdle() {
    ResetTimer();
    SetEyesActive(false);
    int n = engine::Random::Range(1, 4);
    Voice("like_reaction_" + std::to_string(n));
    PlayOnceThenIdle("like-reaction-" + std::to_string(n));
    engine::Log::Message("Anim: Play like " + std::to_string(n));
}

void CharacterAnim::PlaySetDislikeIdle() {
    ResetTimer();
    SetEyesActive(false);
    int n = engine::Random::Range(1, 4);
    Voice("dislike_reaction_" + std::to_string(n));
    PlayOnceThenIdle("dislike-reaction-" + std::to_string(n));
    engine::Log::Message("Anim: Play dislike " + std::to_string(n));
}

void CharacterAnim::PlaySetItem() {
    ResetTimer();
    engine::Log::Message("Anim: set item");
    if (!_skeletonAnimation) return;
    auto entry = _skeletonAnimation->SetAnimation(kBodyTrack, "takes-object", false);
    engine::Ref<Character> character = _character;
    // Ends in the plain idle, so a boring or hand-up clip can't directly follow taking an item.
    entry.OnComplete([character](engine::TrackEntry) {
        if (character && character->Anim()) character->Anim()->PlaySimpleIdle();
    });
}

void CharacterAnim::PlayEat() {
    ResetTimer();
    Voice("eating");
    PlayOnceThenIdle("eat");
}

engine::Task<> CharacterAnim::PlayBathing() {
    ResetTimer();
    Voice("bathing");
    // Copied into the coroutine before suspending, because this driver may be destroyed during the
    // wait and its members must not be read afterwards.
    engine::Ref<Character> character = _character;
    co_await world::Extensions::PlayAnimationAsync(_skeletonAnimation, "bathing", kBodyTrack, true);
    if (character && character->Anim()) character->Anim()->PlayIdle();
}

void CharacterAnim::PlayFall() {
    ResetTimer();
    _isSleep = false;
    StopVoice();
    PlayBody("fall", true);
}

void CharacterAnim::PlayDrag() {
    ResetTimer();
    _isSleep = false;
    StopVoice();
    PlayBody("drag", true);
    if (!_skeletonAnimation) return;
    // Each hand holding an item gets its own looping overlay above the body's drag clip.
    if (HoldsItem(TypeArm::Left)) _skeletonAnimation->SetAnimation(kDragLeftTrack, "drag-hand-up-left", true);
    if (HoldsItem(TypeArm::Right)) _skeletonAnimation->SetAnimation(kDragRightTrack, "drag-hand-up-right", true);
}

// Clears both hand overlays whether or not they were used; the body keeps its drag loop until
// another body clip starts.
void CharacterAnim::StopDrag() {
    if (!_skeletonAnimation) return;
    _skeletonAnimation->SetEmptyAnimation(kDragLeftTrack, 0);
    _skeletonAnimation->SetEmptyAnimation(kDragRightTrack, 0);
}

// The body goes on with its normal idle chain while the sitting pose loops on its own track, so
// later idles don't end the sitting.
void CharacterAnim::PlaySit(TypeClothes type) {
    ResetTimer();
    _idleId = 1;
    PlayIdle();
    if (_skeletonAnimation)
        _skeletonAnimation->SetAnimation(kSitTrack, type == TypeClothes::Dress ? "skin-sit-dress" : "skin-sit-base", true);
}

void CharacterAnim::StopSit() {
    ResetTimer();
    if (!_skeletonAnimation) return;
    // Read before the track is emptied, since both log messages need the name.
    std::string sitting = _skeletonAnimation->Current(kSitTrack).AnimationName();
    if (!sitting.empty()) engine::Log::Message("Stop sit " + sitting);
    _skeletonAnimation->AddEmptyAnimation(kSitTrack, 0, 0);
    if (!sitting.empty()) engine::Log::Message("Stopped sit " + sitting);
}

// Only a dress has an overlay clip; any other type empties the track, which also removes an
// earlier dress overlay.
void CharacterAnim::ChangeClothes(TypeClothes type) {
    if (!_skeletonAnimation) return;
    if (type == TypeClothes::Dress) _skeletonAnimation->SetAnimation(kClothesTrack, "skin-dress", true);
    else _skeletonAnimation->SetEmptyAnimation(kClothesTrack, 0);
}

void CharacterAnim::UpArm(TypeArm arm) {
    ResetTimer();
    if (!_skeletonAnimation) return;
    // The flag keeps a repeated call from replaying the raise on an arm that is already up.
    if (arm == TypeArm::Right && !_isUpRightArm) {
        _skeletonAnimation->SetAnimation(kRightHandTrack, "hand-up-right", false);
        _isUpRightArm = true;
    } else if (arm == TypeArm::Left && !_isUpLeftArm) {
        _skeletonAnimation->SetAnimation(kLeftHandTrack, "hand-up-left", false);
        _isUpLeftArm = true;
    }
}

void CharacterAnim::DownArm(TypeArm arm) {
    ResetTimer();
    if (!_skeletonAnimation) return;
    // An arm that isn't raised is left alone, so PlayBye can lower both without checking.
    if (arm == TypeArm::Right && _isUpRightArm) {
        _skeletonAnimation->AddEmptyAnimation(kRightHandTrack, 0.1f, 0.1f);
        _isUpRightArm = false;
    } else if (arm == TypeArm::Left && _isUpLeftArm) {
        _skeletonAnimation->AddEmptyAnimation(kLeftHandTrack, 0.1f, 0.1f);
        _isUpLeftArm = false;
    }
}

}  // namespace objects
