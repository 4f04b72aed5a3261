/*
 * Declares a cell prop that is also a generator and a pointer handler, because its products must
 * be recreated by name and its door answers taps. Three flags carry its state: _isOpen for the
 * door, _cookingProcess for a bake and _startNextLevel for the win show. The per-stage editor
 * lists run in parallel and share _currentGameIndex. Layers leave through MakeLayer, and their
 * names return through RemoweItem.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "objects/IGenerator.h"
#include "objects/props/CellProp.h"
#include "objects/props/PuzzleCompletion.h"
#include "objects/props/TapGuard.h"

namespace world {
class Level;
}

namespace kitchen {

// The cake oven: dough put in comes out as a random cake layer; a bottom, a middle and a top
// of the current stage's collection stacked on the desk win the stage, and the next stage
// shows the next collection. The door opens and shuts by tap and opens while something hovers.
class Oven : public objects::props::CellProp,
             public objects::IGenerator,
             public engine::IPointerClickHandler,
             public engine::IBeginDragHandler,
             public engine::IEndDragHandler {
    ENGINE_REFLECT(Oven);

public:
    static constexpr const char* kPuzzleId = "game_cooking2";
    static constexpr int kDeskCellId = 10;
    // StartStage wraps at this count, so the per-stage lists are read at indexes 0 to 2.
    static constexpr int kStages = 3;
    // Seconds, counted from the latest opening by tap or hover.
    static constexpr float kAutoClose = 5.0f;
    static constexpr float kDoorTime = 0.7f;
    // Local Y of the open door. Shut is 0, so the door slides down by 2.32 units.
    static constexpr float kDoorOpenY = -2.32f;

    void Initialize() override;
    void EnterObject(engine::Ref<world::Cell> cell) override;
    void ExitObject(engine::Ref<world::Cell> cell) override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    // The guard needs both ends of a drag, as OnPointerClick asks it first whether a click counts.
    void OnBeginDrag(const engine::PointerEvent&) override { _guard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _guard.SetDragging(false); }

    // The tap on the door, after the guard and the hit test.
    void TapDoor();
    void ChekCake();
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& generateParams) override;
    void RemoweItem(const std::string& name);
    // In place, Fisher-Yates from the last element down.
    template <typename T>
    static void ShuffleArray(std::vector<T>& array);

    bool IsOpen() const { return _isOpen; }
    bool IsCooking() const { return _cookingProcess; }
    int CurrentGameIndex() const { return _currentGameIndex; }
    const std::string& CurrentCollection() const { return _currentCollections; }
    const std::vector<std::string>& ExcludedNames() const { return _excludedNames; }
    engine::Ref<objects::Item> CurrentItem() const { return _currentItem; }

    // Editor values.
    engine::Ref<world::Level> _level;
    engine::AssetRef<engine::AudioClip> _soundClosed, _soundOpen, _soundAction;
    engine::Ref<engine::SpriteRenderer> _lamp;
    engine::Ref<world::Cell> deskCell;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::Ref<engine::Skeleton> _fireSkeletonAnimation;
    engine::Transform spawnCakeTransform;
    engine::Transform door;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    // One collection name per stage; ChekCake compares it with the collection of each layer in the
    // stack.
    std::vector<std::string> typeCollection;
    // Joined with templatesCake before a draw or a search by name, so it makes no difference to
    // the oven which of the two lists holds a layer.
    std::vector<engine::TemplateRef> templatesBottomsCake;
    // One picture per stage, shown in the frame of the same side.
    std::vector<engine::AssetRef<engine::Sprite>> spriteLeftCake, spriteRightCake;
    engine::Ref<engine::SpriteRenderer> spriteFrameLeftCake, spriteFrameRightCake;
    engine::Ref<engine::SpriteRenderer> spriteShine;
    std::vector<engine::TemplateRef> templatesCake;

private:
    void StartStage();
    void Open();
    void Close();
    void StartAutoClose();
    engine::Routine WaitClose();
    engine::Routine Bake();
    engine::Routine WinShow();
    void MakeLayer();
    void OnLayerPickedUp();

    engine::Sequence _seq;
    // Holds the dough from the drop until MakeLayer, and the baked layer after that.
    engine::Ref<objects::Item> _currentItem;
    engine::Ref<world::Cell> _currentCell;
    bool _isOpen = false;
    bool _cookingProcess = false;
    // Template names barred from the next draw. MakeLayer adds to it, RemoweItem takes away, and
    // it is cleared when nothing else is left to draw.
    std::vector<std::string> _excludedNames;
    engine::RoutineHandle _waitCloseRoutine;
    int _currentGameIndex = 0;
    std::string _currentCollections;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Collider> _cellCollider;
    objects::props::PuzzleCompletion _completion;
    // True from the win until WinShow has emptied the desk.
    bool _startNextLevel = false;
    objects::props::TapGuard _guard;
    // Belongs to the pick-up event of the layer in _currentItem.
    engine::EventToken _pickUpToken{};
};

// For three elements, n = 3 swaps the last with one of indexes 0 to 2, then n = 2 swaps the middle
// with 0 or 1. An element may be swapped with itself, which an even shuffle needs. Empty and
// single-element arrays are left alone.
template <typename T>
void Oven::ShuffleArray(std::vector<T>& array) {
    for (size_t n = array.size(); n >= 2; --n) {
        size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        std::swap(array[n - 1], array[k]);
    }
}

}  // namespace kitchen
