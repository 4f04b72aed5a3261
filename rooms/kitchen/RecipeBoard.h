#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/tween/Tween.h"
#include "objects/props/PuzzleCompletion.h"
#include "rooms/kitchen/Recip.h"
#include "world/Level.h"

namespace kitchen {

class CookingSoup;
class KitchenBowl;

// The soup recipe board: the current recipe's two ingredients and its meal; both ingredients in
// the pot complete the puzzle, the meal flies onto the table and the next recipe drops in.
class RecipeBoard : public engine::Component {
    ENGINE_REFLECT(RecipeBoard);

public:
    static constexpr const char* kPuzzleId = "game_cooking1";

    int _index = 0;
    engine::Sequence _seq;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<CookingSoup> _cookingSoup;
    engine::Ref<KitchenBowl> _kitchenBowl;
    engine::Ref<world::Level> _level;
    engine::AssetRef<engine::AudioClip> _soundOne, _soundTwo, _soundTre, _soundAction, _soundApper;
    engine::Transform _mealTransform;
    engine::Transform _foodTransform;
    engine::TemplateRef _chineEffect;
    std::vector<Recip> recips;
    std::vector<Indicator> indicators;

    void SetCooking(engine::Ref<CookingSoup> cookingSoup) { _cookingSoup = cookingSoup; }
    bool IsCoreect(const std::string& name) const;
    void PutObject(const std::string& name);
    // The recipe is done and the next one is not shown yet.
    bool IsCompleting() const { return _isCompleting; }
    bool IsComplited() const { return _completion.IsComplited(); }
    const Recip* Current() const;

    void Start() override;

private:
    void ResetIndicators();
    void ShowRecipe();
    void Tick(Indicator& indicator, const engine::AssetRef<engine::AudioClip>& sound);
    engine::Routine Complete();
    engine::Routine MealFlight(engine::Ref<objects::Item> meal, float totalTime);
    void Play(const engine::AssetRef<engine::AudioClip>& clip);

    objects::props::PuzzleCompletion _completion;
    bool _isCompleting = false;
    // Ingredients put in while the finished recipe makes way: tried on the next one.
    std::vector<std::string> _afterShow;
};

}  // namespace kitchen
