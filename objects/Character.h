#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "objects/CharacterAnim.h"
#include "objects/CharacterDrag.h"
#include "objects/TypeCharacter.h"

namespace world {
class Level;
class FloorCollider;
}  // namespace world

namespace objects {

class Item;
class Bubble;
class CharacterArms;
class CharacterTail;
class FoodParticle;
class CharacterEyes;
class CharacterHat;
class CharacterSave;
class CharacterSounds;

// A cast member in a room: its start-up (skin, clothes, start items, hat, seat), what it does
// with an item given to it (hold, wear, dress, eat or refuse), its reactions to items hovering
// over it and its voice.
class Character : public CharacterDrag {
    ENGINE_REFLECT(Character);

public:
    static constexpr int kMaxMeals = 5;
    static constexpr float kMealTime = 10.0f;
    static constexpr const char* kDefaultClothesPath = "CharacterSkins/Default_Clothes";

    Character();

    bool IsShelfCharacter = true;
    int IdForSave = 0;
    // The character's own hat; the room makes one instance of it among its items.
    engine::TemplateRef DefaultHat;

    // Building and restore.
    void InitializeClothes(engine::Ref<world::Level> level);
    void InitializeCharacter();
    void InitializeCharacterSave(int id, engine::Ref<world::Level> level);
    void SetItemOnStart(engine::Ref<Item> item, TypeArm typeArm);
    void SetHatOnStart(engine::Ref<Item> item);
    void SetClothesOnStart(engine::Ref<Item> item) { _curentClothes = item; }
    void SetStartSeat(engine::Ref<world::FloorCollider> floorCollider) { _seat = floorCollider; }
    void SetDefaultClothes();

    // Items.
    void SetItem(engine::Ref<Item> item, bool isStart);
    void SetInArea(engine::Ref<Item> item);
    void RemoveFromArea(engine::Ref<Item> item);
    void GetItem(engine::Ref<Item> item);
    bool CheckItemArm(engine::Ref<Item> item) const;
    bool CheckItemHat() const;
    void CleartemHat();
    void ThrowArms();
    void ThrowHat();
    void SetActiveItem(bool value);
    void ApplyHat();
    void ChangeClothes(engine::Ref<Item> item);
    void GetClothes(engine::Ref<Item> item);
    // Held in a hand, worn as hat or as clothes.
    bool HasItem(engine::Ref<Item> item) const;

    // Presentation.
    void TryHideBubble(bool forced);
    void ActivateTail(bool activate);
    bool PlayByeAnim();
    bool IsSkeletonVisible() const;
    void PlayHappy();
    void PlaySkateboardingSound();
    void PlayTapSound();
    void PlayDropSound();
    void PlayFallSound();
    void PlaySeatSound();
    void PlayVoiceSound(const std::string& id, bool isLoop);
    void StopVoiceSound();
    void PlayHiAnim();
    void PlaySleep();
    void PlayIdleAnim();
    void PlayKaraokeAnim(CharacterAnim::TypeKaraoke type);
    void PlaySkateboardingAnim(float force);
    void StopSitAnim();
    void PlaySitAnim();
    engine::Task<> PlayBathingAsync();
    bool IsIdlePlaying() const;
    bool EyeIgnoreAnimationPlaying() const;
    void DebugPlayAnimation(const std::string& animationName, bool isLoop);
    void SwitchCollider(bool isActive);
    engine::Vector2 GetPosition() const;

    // Draw order: the skeleton, the hat 2 above it and held items 5 above it.
    void ChangeLayer(int layer);
    // At a prop's own order: no registry step.
    void ChangeLayerDrag(int layer) { ChangeLayer(layer); }
    void ChangeLayerDragOnStart() { ChangeLayer(Layer()); }
    int GetLayer() const;

    // What the drag side asks of the character while it is carried, falls and lands.
    void PlayDragAnim();
    void StopDragAnim();
    void PlayFallAnim();
    void StopSkateboardingAnim();
    // Held items and the hat ride along as kinematic bodies while falling, static otherwise.
    void SetHeldItemsKinematic(bool kinematic);
    // The gravity of a fall; none without physics settings of its own.
    std::optional<float> PhysicsGravityScale() const { return std::nullopt; }

    // Record writers; nothing until the room gave the character its save.
    void SaveLocalPosition();
    void SaveSeat(int seatId, float localX);
    void SaveCell(int cellId);
    void SaveInShelf();

    TypeCharacter GetTypeCharacter() const { return _typeCharacter; }
    void SetTypeCharacter(TypeCharacter type) { _typeCharacter = type; }
    int GetMass() const { return _mass; }
    std::shared_ptr<engine::Sprite> GetUITexture() const { return _uiTexture.Get(); }
    engine::Ref<Item> CurentClothes() const { return _curentClothes; }
    engine::Ref<CharacterSave> GetCharacterSave() const { return _characterSave; }
    engine::Ref<CharacterSounds> Sounds() const { return _sounds; }
    engine::Ref<engine::Skeleton> SkeletonAnimation() const { return _skeletonAnimation; }
    CharacterAnim* Anim() const { return _anim.get(); }
    engine::Ref<CharacterArms> Arms() const { return _arms; }
    engine::Ref<CharacterHat> Hat() const { return _hat; }
    // Meals eaten in the last 10 s.
    int FoodCount() const;
    // The skin texture drawn now; empty while the skeleton's own one shows.
    const std::string& SkinTexture() const { return _skinTexture; }

    void Update() override;
    void OnDestroy() override;

    // Scene values.
    TypeCharacter _typeCharacter = TypeCharacter::Standart;
    engine::AssetRef<engine::Sprite> _uiTexture;
    engine::Ref<CharacterSounds> _sounds;
    engine::Ref<CharacterEyes> _eyes;
    engine::Ref<CharacterTail> _tail;
    engine::Ref<Bubble> _bubble;
    engine::Ref<FoodParticle> _foodParticle;
    engine::TemplateRef _currentClothes;
    int _mass = 0;
    std::vector<engine::AssetRef<engine::AudioClip>> _soundsHappyVO;
    std::vector<engine::AssetRef<engine::AudioClip>> _soundsSkateboardingVO;
    engine::Ref<Item> _itemLeftOnStart, _itemRightOnStart;
    engine::Ref<world::FloorCollider> _seat;
    float _offsetX = 0;
    engine::Vector2 _standartHatPosition{0, 0};
    engine::Vector3 _standartHatRotation{0, 0, 0};
    engine::Vector3 _standartHatScale{1, 1, 1};
    engine::Vector2 _specialhatPosition{0, 0};
    engine::Vector3 _specialhatRotation{0, 0, 0};
    engine::Vector3 _specialhatScale{1, 1, 1};
    std::vector<std::string> _eyeIgnoredAnimationsName;
    engine::Ref<Item> _clothesOnStart;

private:
    // The hat pose of this character for that hat: position, rotation, scale.
    void PutOnHat(engine::Ref<Item> item, float timeAnim, bool isStart);
    // Puts the clothing's own hat on, when it comes with one.
    void ApplyClothingHat(engine::Ref<Item> clothes);
    void ApplySkin(engine::Ref<Item> clothes);
    void ThrowOut(engine::Ref<Item> item);
    engine::Routine SkateboardSoundRoutine(float length);

    engine::Ref<Item> _hatOnStart;
    engine::Ref<Item> _curentClothes;
    // The clothing's hat made for this character, kept so dressing again reuses it.
    engine::Ref<Item> _clothingHat;
    std::string _clothingHatPath;
    std::string _skinTexture;
    engine::Ref<engine::AudioSource> _audioSourceVO;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    std::unique_ptr<CharacterAnim> _anim;
    engine::Ref<CharacterArms> _arms;
    engine::Ref<CharacterHat> _hat;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<CharacterSave> _characterSave;
    bool _isSkateboardSound = false;
    // When each meal was eaten. Times rather than a timer, so a character that waits hidden in
    // the shelf still counts its meals down.
    mutable std::vector<float> _mealTimes;
    engine::EventToken _problemSolvedToken = 0;
    std::map<std::string, std::string> _animationSoundMap;
};

}  // namespace objects
