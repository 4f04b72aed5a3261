/*
 * Shows one soup recipe at a time and ticks off its ingredients as they arrive. ShowRecipe slides
 * the indicators in, PutObject marks them, and the second tick starts Complete, which presents the
 * meal, moves to the next recipe and slides the board out. The last callback of that slide calls
 * ShowRecipe again and closes the loop. _isCompleting spans the time from the last tick until the
 * next recipe is fully shown; names arriving meanwhile wait in _afterShow.
 */
#include "rooms/kitchen/RecipeBoard.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "rooms/kitchen/CookingSoup.h"
#include "rooms/kitchen/KitchenBowl.h"
#include "rooms/kitchen/Shuffle.h"

namespace kitchen {

ENGINE_REGISTER(RecipeBoard, "Sandbox.Gameplay.Kichen.RecipeBoard") {
    t.Field("_audioSource", &RecipeBoard::_audioSource);
    t.Field("_cookingSoup", &RecipeBoard::_cookingSoup);
    t.Field("_kitchenBowl", &RecipeBoard::_kitchenBowl);
    t.Field("_level", &RecipeBoard::_level);
    t.Field("_soundOne", &RecipeBoard::_soundOne);
    t.Field("_soundTwo", &RecipeBoard::_soundTwo);
    t.Field("_soundTre", &RecipeBoard::_soundTre);
    t.Field("_soundAction", &RecipeBoard::_soundAction);
    t.Field("_soundApper", &RecipeBoard::_soundApper);
    t.Field("_mealTransform", &RecipeBoard::_mealTransform);
    t.Field("_foodTransform", &RecipeBoard::_foodTransform);
    t.Field("_chineEffect", &RecipeBoard::_chineEffect);
    t.Field("recips", &RecipeBoard::recips);
    t.Field("indicators", &RecipeBoard::indicators);
}

void RecipeBoard::Play(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!_audioSource) return;
    if (auto c = clip.Get()) _audioSource->PlayOneShot(c);
}

void RecipeBoard::Start() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    _completion.Setup(object());
    ResetIndicators();
    _index = 0;
    ShuffleArray(recips);
    ShowRecipe();
    // Only the opening recipe has its ingredients spawned from here; Complete does not do it for
    // later ones.
    if (auto recipe = Current(); recipe && _kitchenBowl)
        _kitchenBowl->SpawnConkreteObject(recipe->leftIngredient.Name, recipe->rightIngredient.Name);
}

// Points into recips, so the result must be used before the list is shuffled. Null stands for an
// empty list or an index out of range.
const Recip* RecipeBoard::Current() const {
    if (_index < 0 || _index >= static_cast<int>(recips.size())) return nullptr;
    return &recips[static_cast<size_t>(_index)];
}

void RecipeBoard::ResetIndicators() {
    for (auto& indicator : indicators) {
        indicator.isComplite = false;
        if (indicator.indicatorTransform) indicator.indicatorTransform.SetLocalScale({0, 0, 0});
        if (indicator.transform) {
            engine::Vector3 p = indicator.transform.LocalPosition();
            // Indicators start above at Y 2, drop to 0 when shown and leave downwards to -2, so
            // this also brings them back to the top for the next round.
            indicator.transform.SetLocalPosition({p.x, 2, 0});
        }
    }
}

void RecipeBoard::ShowRecipe() {
    auto recipe = Current();
    if (!recipe) return;
    const engine::AssetRef<engine::Sprite>* pictures[3] = {&recipe->leftIngredient.sprite, &recipe->rightIngredient.sprite,
                                                           &recipe->spriteFinish};
    const engine::AssetRef<engine::AudioClip>* sounds[3] = {&_soundOne, &_soundTwo, &_soundTre};
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    // Capped at three, the size of the picture and sound arrays; extra indicators stay out of the
    // show.
    for (size_t i = 0; i < indicators.size() && i < 3; ++i) {
        auto& indicator = indicators[i];
        if (indicator.spriteRenderer) indicator.spriteRenderer->SetSprite(pictures[i]->Get());
        if (indicator.transform) _seq.Append(engine::Tweens::MoveLocalY(indicator.transform, 0, 1.0f));
        auto sound = sounds[i];
        // The callback follows its slide, so the sound marks the landing. The captured pointer
        // stays valid because it points to a member, not into the local array.
        _seq.AppendCallback([this, sound] { Play(*sound); });
    }
    _seq.AppendCallback([this] {
        // Has to come before the replay, or PutObject would just queue the names again.
        _isCompleting = false;
        std::vector<std::string> pending;
        // The list is swapped out because the replay may add to it. With left, right, left
        // waiting, the first two finish this recipe and the third is queued for the one after.
        pending.swap(_afterShow);
        for (auto& name : pending) PutObject(name);
    });
}

// Looks at names only, so an ingredient that is already ticked still counts as correct.
bool RecipeBoard::IsCoreect(const std::string& name) const {
    auto recipe = Current();
    return recipe && (name == recipe->leftIngredient.Name || name == recipe->rightIngredient.Name);
}

void RecipeBoard::Tick(Indicator& indicator, const engine::AssetRef<engine::AudioClip>& sound) {
    indicator.isComplite = true;
    if (indicator.indicatorTransform) {
        auto pulse = engine::Tweens::CreateSequence();
        pulse.SetTarget(object());
        pulse.Append(engine::Tweens::Scale(indicator.indicatorTransform, 1.2f, 0.5f));
        pulse.Append(engine::Tweens::Scale(indicator.indicatorTransform, 1.0f, 0.2f));
    }
    Play(sound);
}

// Takes an ingredient by name. Names outside the recipe are ignored, and a repeated one just
// pulses and sounds again.
void RecipeBoard::PutObject(const std::string& name) {
    // The finished recipe is making way for the next: the ingredient waits for that one.
    if (_isCompleting) {
        _afterShow.push_back(name);
        return;
    }
    auto recipe = Current();
    if (!recipe || indicators.size() < 3) return;
    if (name == recipe->leftIngredient.Name)
        Tick(indicators[0], _soundOne);
    else if (name == recipe->rightIngredient.Name)
        Tick(indicators[1], _soundTwo);
    else
        return;
    if (!indicators[0].isComplite || !indicators[1].isComplite) return;
    indicators[2].isComplite = true;
    // Set before the coroutine starts, so an ingredient arriving during its first wait is queued
    // and cannot complete the recipe twice.
    _isCompleting = true;
    if (_cookingSoup) _cookingSoup->InvokeFireworksEvent();
    _completion.SetComplited();
    objects::props::PuzzleCompletion::CountRoomGames();
    engine::Routines::Start(this, Complete());
}

// The meal appears after 1.0 + 0.7 = 1.7 s, and the indicators start leaving another 0.7 s later,
// one after the other.
engine::Routine RecipeBoard::Complete() {
    co_await engine::Delay(1.0f);
    if (indicators.size() >= 3 && indicators[2].indicatorTransform) {
        auto pulse = engine::Tweens::CreateSequence();
        pulse.SetTarget(object());
        pulse.Append(engine::Tweens::Scale(indicators[2].indicatorTransform, 1.2f, 0.5f));
        pulse.Append(engine::Tweens::Scale(indicators[2].indicatorTransform, 1.0f, 0.2f));
    }
    co_await engine::Delay(0.7f);
    // _soundAction is at once replaced by _soundTre: only the latter is heard.
    Play(_soundTre);
    Play(_soundApper);
    objects::props::PuzzleCompletion::SendPuzzleCompleted(kPuzzleId);
    // Must come before the index moves on, as Current would then give the next recipe's meal.
    if (auto recipe = Current()) {
        engine::Object meal = recipe->templateFinish.Instantiate(transform());
        if (meal) {
            meal.transform().SetLocalPosition(_mealTransform ? _mealTransform.LocalPosition() : engine::Vector3{});
            meal.transform().SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(meal.transform(), 1.0f, 0.3f).SetTarget(meal);
            engine::Object effect = _chineEffect.Instantiate(meal.transform());
            if (effect) {
                effect.transform().SetLocalPosition({0, 0.5f, 0});
                engine::Object::Destroy(effect, 4.0f);
            }
            if (auto item = meal.GetComponent<objects::Item>()) {
                item->Initialize(true);
                engine::Routines::Start(this, MealFlight(item, 0.7f));
            }
        }
    }
    ++_index;
    // After a full round the list is shuffled again, so the recipe just finished may come up
    // first.
    if (_index >= static_cast<int>(recips.size())) {
        ShuffleArray(recips);
        _index = 0;
    }
    co_await engine::Delay(0.7f);
    auto out = engine::Tweens::CreateSequence();
    _seq.Kill();
    // Kept in _seq so that ShowRecipe, called from the last callback, replaces this sequence with
    // its own.
    _seq = out;
    out.SetTarget(object());
    for (auto& indicator : indicators)
        if (indicator.transform) out.Append(engine::Tweens::MoveLocalY(indicator.transform, -2, 1.0f));
    out.AppendCallback([this] {
        ResetIndicators();
        ShowRecipe();
    });
}

// Moves the meal from _mealTransform to _foodTransform, one step per frame, and ends early if the
// meal or either transform is gone.
engine::Routine RecipeBoard::MealFlight(engine::Ref<objects::Item> meal, float totalTime) {
    float elapsed = 0;
    while (meal && _mealTransform && _foodTransform) {
        co_await engine::NextFrame();
        // The meal may have been destroyed while waiting for the frame.
        if (!meal) co_return;
        elapsed += engine::Time::DeltaTime();
        float t = std::clamp(elapsed / totalTime, 0.0f, 1.0f);
        engine::Vector3 at = meal->transform().LocalPosition(), food = _foodTransform.LocalPosition();
        engine::Vector3 d{at.x - food.x, at.y - food.y, at.z - food.z};
        // Compares squared lengths: 0.01 stands for a distance of 0.1. On arrival the meal is put
        // exactly on the target.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.01f) {
            meal->Initialize(true);
            meal->transform().SetLocalPosition(food);
            co_return;
        }
        engine::Vector3 from = _mealTransform.LocalPosition();
        // X runs evenly while Y follows the cube of t, which bends the path: at t = 0.5 the meal
        // is halfway across but has covered only 0.125 of the height. Z shrinks to 0.
        meal->transform().SetLocalPosition(
            {from.x + (food.x - from.x) * t, from.y + (food.y - from.y) * t * t * t, from.z * (1 - t)});
    }
}

}  // namespace kitchen
