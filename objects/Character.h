#pragma once
#include <vector>

#include <optional>

#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/CharacterDrag.h"
#include "objects/TypeCharacter.h"

namespace world {
class Level;
}

namespace objects {

class Item;

// A cast member in a room: the part the room build and the room's leaving call.
class Character : public CharacterDrag {
    ENGINE_REFLECT(Character);

public:
    int IdForSave = 0;
    bool IsShelfCharacter = true;
    // An item template the character wears from the start; unset for none.
    engine::TemplateRef DefaultHat;

    void InitializeClothes(engine::Ref<world::Level> level);
    void InitializeCharacter();
    void InitializeCharacterSave(int id, engine::Ref<world::Level> level);
    // Plays the goodbye when the main camera sees the character; whether it played.
    bool PlayByeAnim();

    // An item hovers over the character, or left it.
    void SetInArea(engine::Ref<Item> item);
    void RemoveFromArea(engine::Ref<Item> item);
    // The character takes the item into a hand; GetItem lets go of it again.
    void SetItem(engine::Ref<Item> item, bool isStart);
    void GetItem(engine::Ref<Item> item);
    bool HasItem(engine::Ref<Item> item) const;

    TypeCharacter GetTypeCharacter() const { return _typeCharacter; }
    int GetMass() const { return 0; }
    engine::Ref<Item> CurentClothes() const { return {}; }
    // The gravity of the fall from the character's physics settings; none without them.
    std::optional<float> PhysicsGravityScale() const { return std::nullopt; }

    // Draw order: the given order or the next one that no character of the room holds.
    void ChangeLayer(int layer);
    void ChangeLayerDrag(int layer) { ChangeLayer(layer); }
    void ChangeLayerDragOnStart() { ChangeLayer(Layer()); }
    int GetLayer() const;

    // Calls of the drag part into the character's presentation, hands and hat.
    void TryHideBubble(bool) {}
    void ThrowArms() {}
    void ThrowHat() {}
    void SetActiveItem(bool) {}
    void SetHeldItemsKinematic(bool) {}
    void PlayIdleAnim() {}
    void PlayHiAnim();
    void PlaySitAnim() {}
    void StopSitAnim() {}
    void PlayDragAnim() {}
    void StopDragAnim() {}
    void PlayFallAnim() {}
    void PlaySkateboardingAnim(float) {}
    void StopSkateboardingAnim() {}
    void PlayTapSound() {}
    void PlayDropSound() {}
    void PlayFallSound() {}
    void PlaySeatSound() {}

    // Record writers; nothing until the room gave the character its save.
    void SaveLocalPosition();
    void SaveSeat(int seatId, float localX);
    void SaveCell(int cellId);
    void SaveInShelf();

protected:
    TypeCharacter _typeCharacter = TypeCharacter::Standart;

private:
    engine::Ref<engine::Skeleton> Skeleton() const;
    void SaveState(int state, engine::Vector3 localPosition);

    bool _isSaveInitialized = false;
    std::vector<engine::Ref<Item>> _inArea;
    std::vector<engine::Ref<Item>> _arms;
};

}  // namespace objects
