#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "objects/IGenerator.h"
#include "objects/ItemGenerateParams.h"
#include "objects/props/CellProp.h"
#include "objects/props/PuzzleCompletion.h"
#include "objects/props/TapGuard.h"
#include "rooms/kitchen/TypeCocktail.h"

namespace world {
class Level;
}

namespace kitchen {

class CoctailCell;
class ItemCocktailMachine;

// The milkshake machine: a clean empty cup in a place under a flavour button is filled by a tap
// on the button; three full cups of the wanted flavours on the order cells finish the puzzle.
// It also refills the kitchen cabinets with empty cups after one went into the bin.
class CocktailMachine : public objects::props::CellProp,
                        public objects::IGenerator,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler {
    ENGINE_REFLECT(CocktailMachine);

public:
    static constexpr float kChimeWait = 1.0f;
    static constexpr float kCheckDelay = 1.0f;
    static constexpr float kCompleteBlock = 1.5f;
    static constexpr int kCups = 5;

    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnBeginDrag(const engine::PointerEvent&) override { _guard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _guard.SetDragging(false); }

    // The tap on one button (0 chocolate, 1 strawberry, 2 vanilla), after the guard.
    void PressButton(int index);
    void SpawnItemCabinet();
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& generateParams) override;
    bool ChekContainsItemScene(engine::Ref<ItemCocktailMachine> cup) const;
    void AddItemInScene(engine::Ref<ItemCocktailMachine> cup, std::optional<objects::ItemGenerateParams> generateParams);
    void RemoveItemScene(engine::Ref<ItemCocktailMachine> cup);
    void RemoweItemScene(engine::Ref<ItemCocktailMachine> cup);
    const std::vector<engine::Ref<ItemCocktailMachine>>& ItemsInScene() const { return _itemsInScene; }
    bool LevelComplite() const { return levelComplite; }
    bool WaitPreviousParticles() const { return _waitPreviousParticles; }
    int Completions() const { return _completions; }

    // Editor values.
    engine::Ref<world::Level> _level;
    float _force = 0.3f;
    engine::AssetRef<engine::AudioClip> _soundAction, _soundChine, _soundButton, _soundwin;
    engine::Object _buttonChoco, _buttonStrawberry, _buttonVanilla;
    engine::TemplateRef _templateParticle;
    std::vector<engine::TemplateRef> _templatesCocktail;
    std::vector<engine::Vector2> _spawnPositions;
    std::vector<engine::Ref<CoctailCell>> _coctailCells;
    // The cells of the kitchen cabinets that take refilled cups.
    std::vector<engine::Ref<world::Cell>> cabinets;
    std::vector<engine::Ref<ItemCocktailMachine>> _itemsInScene;
    engine::Ref<ItemCocktailMachine> _itemInStart;
    std::vector<engine::Color> _foodColor;

private:
    engine::Routine StartCocktail(std::string word, int index, int id, TypeCocktail typeCocktail);
    engine::Routine WaitParticles();
    engine::Routine CheckCoctails();
    void StartChimeTimer();
    void Complete(const std::vector<engine::Ref<objects::Item>>& cups);
    void PruneItemsInScene();
    // The food colour of a full cup of that flavour; none when not authored.
    std::optional<engine::Color> FoodColor(TypeCocktail typeCocktail) const;
    // The template of cup id 1 to 5; none outside.
    const engine::TemplateRef* CupTemplate(int id) const;

    engine::Ref<engine::AudioSource> _audioSource;
    bool levelComplite = false;
    bool _waitPreviousParticles = false;
    engine::RoutineHandle _waitParticlesRoutine;
    engine::RoutineHandle _checkCoctailsRoutine;
    objects::props::PuzzleCompletion _completion;
    objects::props::TapGuard _guard;
    int _completions = 0;
};

}  // namespace kitchen
