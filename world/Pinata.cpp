/*
 * Counts taps up to a limit, then spawns loot and waits for it to disappear before the pinata
 * returns. OnClick plays the feedback and starts Drop on the breaking tap; Drop loads the
 * templates, spawns a shuffled selection and subscribes to the destruction of each spawned object.
 * Those events lead to ClearFromList, which calls Show when the last tracked piece is gone. The
 * tap counter blocks clicks from the break until Show resets it.
 */
#include "world/Pinata.h"

#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "toolkit/extensions/ListExtension.h"
#include "world/Level.h"
#include "world/OnDestroyAction.h"

namespace world {

ENGINE_REGISTER(Pinata, "Sandbox.Gameplay.Themes.Pinata") {
    t.Base<ClickableObject>();
    t.Field("_tapCount", &Pinata::_tapCount);
    t.Field("_delayBeforeBlow", &Pinata::_delayBeforeBlow);
    t.Field("_candiesSpawnPos", &Pinata::_candiesSpawnPos);
    t.Field("_showDuration", &Pinata::_showDuration);
    t.Field("_hideVerticalPosition", &Pinata::_hideVerticalPosition);
    t.Field("_pinataAnimation", &Pinata::_pinataAnimation);
    t.Field("_pinataAudioSource", &Pinata::_pinataAudioSource);
    t.Field("_tapSoundsByOrder", &Pinata::_tapSoundsByOrder);
    t.Field("_lootItems", &Pinata::_lootItems);
}

void Pinata::Start() {
    transform().SetLocalPosition({0, 0, -1});
    _srForRaycasts = GetComponent<engine::SpriteRenderer>();
}

// With _tapCount at 3, the taps use sounds 0, 1 and 2 and animations tap-1, tap-2 and tap-3; the
// third makes the counter equal the limit and breaks the pinata. Taps beyond the sound list are
// silent.
void Pinata::OnClick() {
    if (ShouldIgnoreClick()) return;
    if (_pinataAudioSource && _currentTapIndex < static_cast<int>(_tapSoundsByOrder.size()))
        if (auto clip = _tapSoundsByOrder[static_cast<size_t>(_currentTapIndex)].Get()) _pinataAudioSource->PlayOneShot(clip);
    ++_currentTapIndex;
    bool broken = _currentTapIndex == _tapCount;
    if (_pinataAnimation) {
        auto tap = _pinataAnimation->SetAnimation(0, "tap-" + std::to_string(_currentTapIndex), false);
        // The animation may end after the pinata is destroyed, so the callback holds a checked
        // reference instead of a bare this.
        engine::Ref<Pinata> self(this);
        tap.OnComplete([self, broken](engine::TrackEntry) {
            if (!self) return;
            self->_pinataAnimation->SetAnimation(0, kIdle, true);
            if (broken) self->object().SetActive(false);
        });
    } else if (broken) {
        object().SetActive(false);
    }
    if (broken) engine::Forget(Drop());
}

engine::Task<> Pinata::Drop() {
    auto delay = engine::Delay(_delayBeforeBlow);
    // Later breaks reuse the handles from the first one, which stay in _operations until OnDestroy
    // releases them.
    if (!_isLoaded) {
        _isLoaded = true;
        for (const auto& key : _lootItems) _operations.push_back(engine::Catalogue::Load<engine::TemplateRef>(key));
    }
    co_await std::move(delay);
    // The loads run together; awaiting them one by one waits for the last.
    for (auto handle : std::vector(_operations)) {
        // The loop walks a copy, so a change to _operations while a load is awaited cannot
        // invalidate the iteration.
        auto loading = handle.Await();
        co_await std::move(loading);
    }
    toolkit::ListExtension::Shuffle(_operations);
    // Shuffling first means that the handles cut off by this random reduction differ from break to
    // break.
    int count = static_cast<int>(_operations.size()) - engine::Random::Range(0, 2);
    auto level = Level::Instance();
    engine::Transform parent = level ? level->ItemParent() : transform().Parent();
    engine::Vector3 at = transform().Position();
    for (int i = 0; i < count; ++i) {
        const auto& handle = _operations[static_cast<size_t>(i)];
        auto loaded = handle.Result();
        engine::Object made = loaded ? loaded->Instantiate(parent) : engine::Object{};
        if (!made) {
            engine::Log::Error("Pinata '" + object().Name() + "': no loot from '" + handle.Key() + "'");
            continue;
        }
        // Spreads loot sideways only: with a range of 3 and the pinata at x 2, pieces appear
        // between -1 and 5.
        made.transform().SetPosition({at.x + engine::Random::Range(-_candiesSpawnPos, _candiesSpawnPos), at.y, at.z});
        if (auto item = made.GetComponent<objects::Item>()) {
            item->Initialize(true);
            item->ThrowAway(0, objects::TypeForceDirection::Random, true);
        }
        if (_pinataAudioSource) engine::RouteSources(made, _pinataAudioSource->OutputGroup());
        // A template may already carry the component; reusing it avoids a second one on the same
        // object.
        auto action = made.GetComponent<OnDestroyAction>();
        if (!action) action = made.AddComponent<OnDestroyAction>();
        // The action and its token share an index in two parallel lists, so both must be added and
        // erased together.
        _destroyActions.push_back(action);
        _destroyTokens.push_back(action->OnDestroyed().Add([this](OnDestroyAction& gone) { ClearFromList(gone); }, this));
    }
}

void Pinata::ClearFromList(OnDestroyAction& destroyAction) {
    for (size_t i = 0; i < _destroyActions.size(); ++i) {
        if (_destroyActions[i].Get() != &destroyAction) continue;
        // The token at the same index belongs to this action, so it must be used before either
        // entry is erased.
        destroyAction.OnDestroyed().Remove(_destroyTokens[i]);
        _destroyActions.erase(_destroyActions.begin() + static_cast<long>(i));
        _destroyTokens.erase(_destroyTokens.begin() + static_cast<long>(i));
        break;
    }
    // Loot that goes with the room's unloading must not start a slide on a dying pinata.
    if (_destroyActions.empty() && !object().IsDestroying()) Show();
}

void Pinata::Show() {
    _currentTapIndex = 0;
    if (_pinataAnimation) _pinataAnimation->SetAnimation(0, kIdle, true);
    // The pinata is put at its hidden height while still inactive, so it does not appear at its
    // resting place before sliding to y 0.
    transform().SetLocalPosition({0, _hideVerticalPosition, -1});
    object().SetActive(true);
    engine::Tweens::MoveLocalY(transform(), 0, _showDuration);
}

void Pinata::OnDestroy() {
    // Loot can outlive the pinata, and its handlers capture this, so they are removed here. Pieces
    // that are already gone are skipped.
    for (size_t i = 0; i < _destroyActions.size(); ++i)
        if (_destroyActions[i]) _destroyActions[i]->OnDestroyed().Remove(_destroyTokens[i]);
    _destroyActions.clear();
    _destroyTokens.clear();
    for (auto& handle : _operations) engine::Catalogue::Release(handle);
    _operations.clear();
}

}  // namespace world
