/*
 * Drops an item into the pot, compares it with the recipe board and plays the pot's reaction.
 * SetObjectInCell empties and closes the cell, then Swallowed runs a sequence whose last callback
 * starts two separate routines: TellBoard passes on the name, while AfterPut plays the reaction,
 * asks the bowl for its next object and reopens the cell. The collider is off along this whole
 * path because _seq, ingredient and isCorrect are shared and overwritten by each drop.
 */
#include "rooms/kitchen/CookingSoup.h"

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "rooms/kitchen/Ingredient.h"
#include "rooms/kitchen/KitchenBowl.h"
#include "rooms/kitchen/RecipeBoard.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(CookingSoup, "Sandbox.Gameplay.Kichen.CookingSoup") {
    t.Base<objects::props::CellProp>();
    t.Field("_timeAnim", &CookingSoup::_timeAnim);
    t.Field("_audioSource", &CookingSoup::_audioSource);
    t.Field("_soundPut", &CookingSoup::_soundPut);
    t.Field("_soundAction", &CookingSoup::_soundAction);
    t.Field("kitchenBowl", &CookingSoup::kitchenBowl);
    t.Field("recipeBoard", &CookingSoup::recipeBoard);
    t.Field("_spriteRenderer", &CookingSoup::_spriteRenderer);
    t.Field("_potSpriteRenderer", &CookingSoup::_potSpriteRenderer);
    t.Field("_skeletonAnimation", &CookingSoup::_skeletonAnimation);
}

namespace {
void Play(const engine::Ref<engine::AudioSource>& source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!source) return;
    if (auto c = clip.Get()) source->PlayOneShot(c);
}
// Without a skeleton the length is 0, so AfterPut goes on without waiting for an animation.
float AnimationLength(const engine::Ref<engine::Skeleton>& skeleton, const char* name) {
    return skeleton ? skeleton->AnimationDuration(name) : 0.0f;
}
}  // namespace

void CookingSoup::Initialize() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (recipeBoard) recipeBoard->SetCooking(engine::Ref<CookingSoup>(this));
}

int CookingSoup::PotOrder() const { return _spriteRenderer ? _spriteRenderer->SortingOrder() : 0; }

void CookingSoup::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell || !cell->GetItem()) return;
    isCorrect = false;
    // Held in a local first, since the next line takes the item out of the cell.
    auto item = cell->GetItem();
    cell->ClearCell(item);
    cell->SwitchCollider(false);
    Swallowed(item, cell);
}

void CookingSoup::Swallowed(engine::Ref<objects::Item> item, engine::Ref<world::Cell> cell) {
    item->SwitchCollider(false);
    item->SetBlockInputPointer(false);
    // The points of the path below are local to the pot, so the item must become its child before
    // the moves are built.
    item->transform().SetParent(transform(), true);
    auto sprite = item->GetComponent<engine::SpriteRenderer>();
    // In front of the pot while flying, behind its rim when falling: with a pot order of 10 the
    // item is at 13, then at 9.
    if (sprite) sprite->SetSortingOrder(PotOrder() + 3);
    ingredient = item->GetComponent<Ingredient>();
    engine::Transform itemTransform = item->transform();
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    // With _timeAnim at 0.4 the item flies until 0.24 s, changes its sorting order at 0.2 s, falls
    // from 0.32 s to 0.4 s, and the last callback runs at 0.4 s.
    _seq.Insert(0, engine::Tweens::MoveLocal(itemTransform, {-3.175f, 2.65f, 0}, _timeAnim * 0.6f));
    _seq.InsertCallback(_timeAnim * 0.5f, [this, sprite] {
        if (sprite) sprite->SetSortingOrder(PotOrder() - 1);
    });
    _seq.Insert(_timeAnim * 0.8f, engine::Tweens::MoveLocal(itemTransform, {-3.175f, 0.35f, 0}, _timeAnim * 0.2f));
    _seq.InsertCallback(_timeAnim, [this, item, sprite, cell] {
        Play(_audioSource, _soundPut);
        if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, "put-object", false);
        // An item without an Ingredient is never reported to the board; isCorrect stays false and
        // the pot gives its wrong reaction.
        if (ingredient && item) {
            std::string name = ingredient->Name();
            isCorrect = recipeBoard && recipeBoard->IsCoreect(name);
            if (sprite) {
                engine::Ref<engine::SpriteRenderer> fading = sprite;
                engine::Tweens::To(fading, [fading] { return fading ? fading->Alpha() : 0.0f; },
                                   [fading](float a) {
                                       if (fading) fading->SetAlpha(a);
                                   },
                                   0.0f, 0.3f)
                    // The ingredient comes back into the room: it must be seen there again.
                    .OnComplete([fading] {
                        if (fading) fading->SetAlpha(1);
                    });
            }
            engine::Routines::Start(this, TellBoard(name));
        }
        // The verdict is passed by value, so the reset of isCorrect on a later drop cannot change
        // this reaction.
        engine::Routines::Start(this, AfterPut(cell, isCorrect));
        if (item) item->Respawn(0, 3);
    });
}

engine::Routine CookingSoup::TellBoard(std::string name) {
    co_await engine::Delay(1.0f);
    if (recipeBoard) recipeBoard->PutObject(name);
}

engine::Routine CookingSoup::AfterPut(engine::Ref<world::Cell> cell, bool right) {
    float put = AnimationLength(_skeletonAnimation, "put-object");
    co_await engine::Delay(put);
    Play(_audioSource, _soundAction);
    const char* reaction = right ? "right-object" : "wrong-object";
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, reaction, false);
    if (!right && _potSpriteRenderer) {
        engine::Ref<engine::SpriteRenderer> flash = _potSpriteRenderer;
        auto getter = [flash] { return flash ? flash->Alpha() : 0.0f; };
        auto setter = [flash](float a) {
            if (flash) flash->SetAlpha(a);
        };
        // Fades in for 0.5 s, holds for 1 s and fades out for 0.5 s, 2 s in all. The routine does
        // not wait for it.
        auto red = engine::Tweens::CreateSequence();
        red.SetTarget(object());
        red.Append(engine::Tweens::To(flash, getter, setter, 1.0f, 0.5f));
        red.AppendInterval(1.0f);
        red.Append(engine::Tweens::To(flash, getter, setter, 0.0f, 0.5f));
    }
    float reactionLength = AnimationLength(_skeletonAnimation, reaction);
    // The bowl's new offer comes 2 s after the put; the pot's cell opens once its reaction is over.
    float untilSpawn = 2.0f;
    // Both branches do the same steps in the order that keeps each delay from being negative. A
    // 1.5 s reaction opens the cell at 1.5 s and calls the bowl at 2 s; a 3 s reaction calls the
    // bowl at 2 s and opens the cell at 3 s.
    if (reactionLength < untilSpawn) {
        co_await engine::Delay(reactionLength);
        if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
        if (cell) cell->SwitchCollider(true);
        co_await engine::Delay(untilSpawn - reactionLength);
        if (kitchenBowl) kitchenBowl->SpawnObject(true);
    } else {
        co_await engine::Delay(untilSpawn);
        if (kitchenBowl) kitchenBowl->SpawnObject(true);
        co_await engine::Delay(reactionLength - untilSpawn);
        if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
        if (cell) cell->SwitchCollider(true);
    }
}

}  // namespace kitchen
