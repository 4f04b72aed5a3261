/*
 * Holds the pot's scene references and the state of the current drop, which the private steps
 * share from the swallowing to the reaction.
 */
#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/task/Routine.h"
#include "engine/tween/Tween.h"
#include "objects/props/CellProp.h"

namespace kitchen {

class Ingredient;
class KitchenBowl;
class RecipeBoard;

// The soup pot: swallows whatever is dropped in, one at a time, and tells the board what went in.
class CookingSoup : public objects::props::CellProp {
    ENGINE_REFLECT(CookingSoup);

public:
    engine::Sequence _seq;
    float _timeAnim = 0.4f;
    engine::Ref<Ingredient> ingredient;
    // Set back to false on each drop, and true only when the board accepts the ingredient's name.
    bool isCorrect = false;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetRef<engine::AudioClip> _soundPut, _soundAction;
    engine::Ref<KitchenBowl> kitchenBowl;
    engine::Ref<RecipeBoard> recipeBoard;
    // Only its sorting order is read, as the base for layering the swallowed item; without it the
    // base is 0.
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    // Flashes through its alpha after a wrong item.
    engine::Ref<engine::SpriteRenderer> _potSpriteRenderer;
    engine::Ref<engine::Skeleton> _skeletonAnimation;

    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;

private:
    void Swallowed(engine::Ref<objects::Item> item, engine::Ref<world::Cell> cell);
    engine::Routine AfterPut(engine::Ref<world::Cell> cell, bool right);
    engine::Routine TellBoard(std::string name);
    int PotOrder() const;
};

}  // namespace kitchen
