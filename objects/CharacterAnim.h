#pragma once
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "objects/CharacterClothing.h"
#include "objects/TypeCharacter.h"

namespace objects {

class Character;
class CharacterArms;
class CharacterEyes;

// Which animation plays on which track of a character's skeleton. Tracks: 0 clothes skin,
// 1 right hand raised, 2 left hand raised, 3 body, 4 sit skin, 5 and 6 left and right hand
// raised while dragged.
class CharacterAnim {
public:
    enum class TypeKaraoke { Slow = 0, Rhythm = 1 };

    static constexpr int kClothesTrack = 0, kRightHandTrack = 1, kLeftHandTrack = 2, kBodyTrack = 3, kSitTrack = 4,
                         kDragLeftTrack = 5, kDragRightTrack = 6;
    // Seconds without another animation before idle variants and boredom show.
    static constexpr float kRandomIdleTime = 5.0f, kBoringTime = 15.0f;

    CharacterAnim(engine::Ref<Character> character, engine::Ref<engine::Skeleton> skeleton, engine::Ref<CharacterEyes> eyes);

    void SetArms(engine::Ref<CharacterArms> arms) { _arms = arms; }

    void PlayIdle();
    void PlayBoring();
    void PlaySimpleIdle();
    void PlayHi();
    void PlaySleep();
    void PlayBye();
    void PlayKaraoke(TypeKaraoke type);
    void PlaySkateboarding(float force);
    void StopSkateboarding();
    void PlayLike();
    void PlayDislike();
    void PlaySetLikeIdle();
    void PlaySetDislikeIdle();
    void PlaySetItem();
    void PlayEat();
    engine::Task<> PlayBathing();
    void PlayFall();
    void PlayDrag();
    void StopDrag();
    void PlaySit(TypeClothes type);
    void StopSit();
    void ChangeClothes(TypeClothes type);
    void UpArm(TypeArm arm);
    void DownArm(TypeArm arm);
    void TryStopHandUpAnim();
    void ResetTimer() { _timeToBoring = _timeToRandomIdle = 0; }
    void PlayHappy() {}
    // The per-frame step: both idle timers run.
    void Step(float deltaTime);

    std::string CurrentPlayingAnimationName() const;
    bool IsSleep() const { return _isSleep; }
    bool IsArmUp(TypeArm arm) const { return arm == TypeArm::Left ? _isUpLeftArm : arm == TypeArm::Right && _isUpRightArm; }
    float TimeToRandomIdle() const { return _timeToRandomIdle; }

private:
    // Plays once on the body track and comes back to the idle chooser when it completes.
    void PlayOnceThenIdle(const std::string& animation);
    void PlayBody(const std::string& animation, bool loop);
    void Voice(const std::string& line, bool loop = false);
    void StopVoice();
    void SetEyesActive(bool active);
    bool HoldsItem(TypeArm arm) const;

    engine::Ref<Character> _character;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<CharacterArms> _arms;
    engine::Ref<CharacterEyes> _eyes;
    float _timeToBoring = 0;
    float _timeToRandomIdle = 0;
    bool _isUpLeftArm = false;
    bool _isUpRightArm = false;
    bool _isSkateboarding = false;
    bool _isHandUpPlaying = false;
    bool _isSleep = false;
    int _idleId = 0;
};

}  // namespace objects
