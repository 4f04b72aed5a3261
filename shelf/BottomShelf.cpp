#include "shelf/BottomShelf.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "world/BaseInteractable.h"
#include "world/Level.h"

namespace shelf {

ENGINE_REGISTER(BottomShelf, "Gameplay.UI.BottomShelf.BottomShelf") { t.Field("_level", &BottomShelf::_level); }

void BottomShelf::OnCreate() {
    s_instance = engine::Ref<BottomShelf>(this);
    // The room raises its initialisation once, at the end of its build, which runs before any
    // Start of the scene: subscribe now.
    auto level = _level ? _level : world::Level::Instance();
    if (level) _levelToken = level->OnInitialized().Add([this] { OnLevelInitialized(); }, this);
}

void BottomShelf::OnDestroy() {
    auto level = _level ? _level : world::Level::Instance();
    if (level && _levelToken) level->OnInitialized().Remove(_levelToken);
}

void BottomShelf::OnLevelInitialized() {}

void BottomShelf::Open() {
    if (_isOpened) return;
    _isOpened = true;
    _timer = kHideDelay;
    _opened.Invoke();
}

void BottomShelf::Update() {
    if (!_isOpened) return;
    _timer -= engine::Time::DeltaTime();
    if (_timer <= 0) engine::Forget(HideShelf());
}

engine::Task<> BottomShelf::HideShelf() {
    if (!_isOpened) co_return;
    _isOpened = false;
    _closed.Invoke();
    co_return;
}

void BottomShelf::InitItemInScene(engine::Ref<objects::Item> item) {
    if (item) ++_initializedCount;
}

void BottomShelf::AddItem(engine::Ref<world::BaseInteractable> item) {
    if (!item) return;
    item->object().SetActive(false);
    item->SetIsInShelf(true);
}

}  // namespace shelf
