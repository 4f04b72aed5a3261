/*
 * Runs the tray: slides it together with the camera, counts down to hiding it, switches tabs and
 * sends room objects back. OnCreate wires the tab buttons and subscribes to the level, whose
 * initialisation event hands the characters and items to the tabs' controllers and opens the tray
 * on a first visit. While the tray is open, Update counts _timer down; opening, picking a tab and
 * resetting items set it back to kHideDelay. Sliding and resetting are coroutines, so the room may
 * change while they wait.
 */
#include "shelf/BottomShelf.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Compose.h"
#include "engine/task/Wait.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "shelf/ShadowToggler.h"
#include "shelf/ShelfContentController.h"
#include "world/BaseInteractable.h"
#include "world/Level.h"

namespace shelf {

ENGINE_REGISTER(ShelfContent, "Gameplay.UI.BottomShelf.ShelfContent") {
    t.Field("_itemType", &ShelfContent::_itemType);
    t.Field("_closeButtonSprite", &ShelfContent::_closeButtonSprite);
    t.Field("_selectButton", &ShelfContent::_selectButton);
    t.Field("_contentController", &ShelfContent::_contentController);
}

ENGINE_REGISTER(BottomShelf, "Gameplay.UI.BottomShelf.BottomShelf") {
    t.Field("_content", &BottomShelf::_content);
    t.Field("_currentLevel", &BottomShelf::_currentLevel);
    t.Field("_closeButtonImage", &BottomShelf::_closeButtonImage);
    t.Field("_shadowToggler", &BottomShelf::_shadowToggler);
    t.Field("_contentMoveDuration", &BottomShelf::_contentMoveDuration);
    t.Field("_cameraMoveDuration", &BottomShelf::_cameraMoveDuration);
    t.Field("_cameraMoveDelta", &BottomShelf::_cameraMoveDelta);
    t.Field("_resetSpan", &BottomShelf::_resetSpan);
    t.Field("_shelfContents", &BottomShelf::_shelfContents);
    t.Field("_buttonEaseType", &BottomShelf::_buttonEaseType);
    t.Field("_player", &BottomShelf::_player);
    t.Field("_shelfOpenSound", &BottomShelf::_shelfOpenSound);
    t.Field("_shelfCloseSound", &BottomShelf::_shelfCloseSound);
    t.Field("_shelfCleanSound", &BottomShelf::_shelfCleanSound);
    t.Field("_shelfSelectSound", &BottomShelf::_shelfSelectSound);
}

std::string BottomShelf::FirstOpenKey(int sceneId) { return std::to_string(sceneId) + kFirstOpenSuffix; }

namespace {

// An item the tray can bring back: out of the tray, not worn, and not shut away behind a closed
// door, where it could not fly (a placed vehicle's hidden entry still comes back).
bool Returnable(const objects::Item& item) {
    if (!item.IsShelfItem || item.IsInShelf()) return false;
    const engine::Object o = item.object();
    // Active itself but not in the hierarchy means that some parent is switched off.
    if (o.ActiveSelf() && !o.ActiveInHierarchy()) return false;
    return o.ActiveSelf() || item.ItemType() != ShelfItemType::Clothes;
}

}  // namespace

// A level assigned to the field wins over the global instance.
engine::Ref<world::Level> BottomShelf::CurrentLevel() const { return _currentLevel ? _currentLevel : world::Level::Instance(); }

void BottomShelf::OnCreate() {
    s_instance = engine::Ref<BottomShelf>(this);
    _mainCamera = engine::Camera::Main();
    InitButtons();
    // The room raises its initialisation once, at the end of its build, which runs before any
    // Start of the scene: subscribe now.
    _subscribedLevel = CurrentLevel();
    // The level is remembered so that OnDestroy unsubscribes from the same one, even if
    // CurrentLevel would answer differently by then. The handler uses this tray directly, so it
    // must not outlive it.
    if (_subscribedLevel) _levelToken = _subscribedLevel->OnInitialized().Add([this] { InitializeItems(); }, this);
}

void BottomShelf::OnDestroy() {
    if (_subscribedLevel && _levelToken) _subscribedLevel->OnInitialized().Remove(_levelToken);
    _levelToken = 0;
}

void BottomShelf::InitButtons() {
    for (size_t i = 0; i < _shelfContents.size(); ++i) {
        auto button = _shelfContents[i].SelectButton();
        if (!button) continue;
        // Cleared first, so running this again does not make one click select twice. Listeners
        // added elsewhere go too.
        button->OnClick().RemoveAllListeners();
        // The handler keeps the index, not a pointer into the vector, and checks it again on the
        // click because the list may have changed size since.
        button->OnClick().AddListener([this, i] {
            if (i < _shelfContents.size()) SelectContent(_shelfContents[i]);
        });
    }
}

// The pointer leads into _shelfContents and is good only until that vector changes. When several
// tabs share a type, the first in order is returned.
const ShelfContent* BottomShelf::FirstTab(ShelfItemType type) const {
    for (const auto& tab : _shelfContents)
        if (tab.ItemType() == type) return &tab;
    engine::Log::Warning("BottomShelf: no tab for type " + std::to_string(static_cast<int>(type)));
    return nullptr;
}

void BottomShelf::Play(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!_player || !clip.IsSet()) return;
    if (auto loaded = clip.Get()) _player->PlayOneShot(loaded);
}

// Groups the objects by type first and then gives each controller the list for its tab's type. A
// tab without objects is still initialized, with an empty list.
void BottomShelf::InitializeItems() {
    auto level = CurrentLevel();
    if (!level) return;
    Lists lists;
    for (const auto& character : level->Characters())
        if (character) lists[ShelfItemType::Character].push_back(character);
    for (const auto& item : level->Items())
        if (item) lists[item->ItemType()].push_back(item);
    for (auto& tab : _shelfContents)
        if (auto controller = tab.ContentController()) controller->Initialize(lists[tab.ItemType()]);
    // The key is kept per room: scene 3 uses "3_shelfFirstOpen". It is written before the tray
    // opens, so later visits find it and leave the tray closed.
    std::string key = FirstOpenKey(level->GetSceneId());
    if (!engine::Preferences::HasKey(key)) {
        engine::Preferences::SetInt(key, 1);
        engine::Forget(ShowShelf());
    }
}

engine::Task<> BottomShelf::ShowShelf() {
    if (_isOpened) co_return;
    Play(_shelfOpenSound);
    // Set before the tray counts as open. Otherwise Update could find a timer left at zero or
    // below and hide the tray straight away.
    _timer = kHideDelay;
    _isOpened = true;
    _opened.Invoke();
    // Unlike the stored key, this flag belongs to the tray object, so the first tab scrolls once
    // for each tray created.
    if (_firstOpen) {
        _firstOpen = false;
        if (!_shelfContents.empty())
            if (auto controller = _shelfContents.front().ContentController()) controller->StartAutoScroll();
    }
    if (_closeButtonImage) {
        auto button = engine::RectTransform::Of(_closeButtonImage->object());
        if (button) {
            // The resting height is read before the button is moved down to -100, because the
            // tween needs it as its target.
            float y = button->AnchoredPosition().y;
            button->SetAnchoredPosition({button->AnchoredPosition().x, -100});
            engine::UiTweens::AnchorPosY(button, y, 0.5f).SetEase(_buttonEaseType).SetDelay(_cameraMoveDuration);
        }
    }
    std::vector<engine::Task<>> slides;
    if (_mainCamera && _content) {
        // The camera drops by a fraction of the content's height: a height of 200 with the default
        // 0.017 gives -3.4. HideShelf brings it back to 0.
        float y = -(_content->Height() * _cameraMoveDelta);
        auto tween = engine::Tweens::MoveLocalY(_mainCamera->transform(), y, _contentMoveDuration).SetEase(engine::Ease::Linear);
        slides.push_back(engine::AwaitTween(tween));
    }
    if (_content) {
        // Both slides run side by side. With the defaults the content takes 0.23 seconds to open
        // and 0.37 to close, so it arrives before the camera and leaves after it.
        auto tween = engine::UiTweens::AnchorPosY(_content, 0, _contentMoveDuration - kSlideSkew).SetEase(engine::Ease::Linear);
        slides.push_back(engine::AwaitTween(tween));
    }
    co_await engine::WhenAll(std::move(slides));
    // Started again, so the time spent sliding does not shorten the stay.
    _timer = kHideDelay;
}

engine::Task<> BottomShelf::HideShelf() {
    if (!_isOpened) co_return;
    Play(_shelfCloseSound);
    // Cleared before the slide, not after it, so Update stops counting and a second call returns
    // early while the tray is still moving.
    _isOpened = false;
    _closed.Invoke();
    std::vector<engine::Task<>> slides;
    if (_mainCamera) {
        auto tween = engine::Tweens::MoveLocalY(_mainCamera->transform(), 0, _cameraMoveDuration).SetEase(engine::Ease::Linear);
        slides.push_back(engine::AwaitTween(tween));
    }
    if (_content) {
        auto tween = engine::UiTweens::AnchorPosY(_content, -_content->Height(), _contentMoveDuration + kSlideSkew)
                         .SetEase(engine::Ease::Linear);
        slides.push_back(engine::AwaitTween(tween));
    }
    co_await engine::WhenAll(std::move(slides));
}

void BottomShelf::Update() {
    if (!_isOpened) return;
    if (engine::Input::GetKeyDown(engine::Key::A)) engine::Forget(ResetItems(true));
    _timer -= engine::Time::DeltaTime();
    if (_timer <= 0) engine::Forget(HideShelf());
}

void BottomShelf::AddItem(engine::Ref<world::BaseInteractable> item) {
    if (!item) return;
    bool found = false;
    // Goes through all tabs of the item's type, as GetFromShelf does; InitItemInScene uses just
    // the first.
    for (auto& tab : _shelfContents) {
        if (tab.ItemType() != item->ItemType()) continue;
        found = true;
        if (auto controller = tab.ContentController()) controller->AddItemToShelf(item);
    }
    if (found) return;
    // Without a tab the object still leaves play, so it is never half in the room.
    engine::Log::Warning("BottomShelf: no tab for " + item->object().Name());
    item->object().SetActive(false);
    item->SetIsInShelf(true);
}

void BottomShelf::GetFromShelf(engine::Ref<world::BaseInteractable> item) {
    if (!item) return;
    for (auto& tab : _shelfContents)
        if (tab.ItemType() == item->ItemType())
            if (auto controller = tab.ContentController()) controller->GetFromShelf(item);
}

void BottomShelf::InitItemInScene(engine::Ref<objects::Item> item) {
    if (!item) return;
    const ShelfContent* tab = FirstTab(item->ItemType());
    if (!tab) return;
    if (auto controller = tab->ContentController()) controller->InitializeItem(item);
}

void BottomShelf::OpenContentByType(ShelfItemType type) {
    // Asking for the tab already shown does nothing here, while a click on its button goes to
    // SelectContent, which still plays the sound and restarts the timer.
    if (type == _currentType) return;
    if (const ShelfContent* tab = FirstTab(type)) SelectContent(*tab);
}

void BottomShelf::SelectContent(const ShelfContent& tab) {
    _timer = kHideDelay;
    Play(_shelfSelectSound);
    // _currentType starts as Character, so picking a Character tab before any other leaves the
    // contents as the scene set them up.
    if (tab.ItemType() == _currentType) return;
    _currentType = tab.ItemType();
    if (_closeButtonImage)
        if (auto sprite = tab.CloseButtonSprite()) _closeButtonImage->SetSprite(sprite);
    for (auto& other : _shelfContents) {
        auto controller = other.ContentController();
        if (!controller) continue;
        bool shown = other.ItemType() == _currentType;
        controller->object().SetActive(shown);
        if (!shown) continue;
        // The content was just activated, so its layout is brought up to date before the scrolling
        // starts.
        engine::Canvas::ForceUpdateCanvases();
        controller->StartAutoScroll();
    }
}

// Uses the same tests as the gathering in ResetItems, so the two have to be changed together.
bool BottomShelf::HasAnyObjectsInScene() const {
    auto level = CurrentLevel();
    if (!level) return false;
    for (const auto& character : level->Characters())
        if (character && character->IsShelfCharacter && !character->IsInShelf()) return true;
    for (const auto& item : level->Items())
        if (item && Returnable(*item)) return true;
    return false;
}

engine::Task<> BottomShelf::ResetItems(bool resetOneItem) {
    _timer = kHideDelay;
    // One run at a time. A call during a run still restarts the hide timer above, but plays no
    // sound and moves nothing.
    if (_moveInProgress) co_return;
    Play(_shelfCleanSound);
    _moveInProgress = true;
    Lists lists;
    if (auto level = CurrentLevel()) {
        for (const auto& character : level->Characters())
            if (character && character->IsShelfCharacter && !character->IsInShelf())
                lists[ShelfItemType::Character].push_back(character);
        for (const auto& item : level->Items())
            if (item && Returnable(*item)) lists[item->ItemType()].push_back(item);
    }
    float n = static_cast<float>(_shelfContents.size());
    // Gives the base pause between objects, from the number of tabs and not of objects. Four tabs
    // and a span of 0.4 give 0.4 * 4 / 10 = 0.16, so the pauses below run 0.16, 0.08, 0.053 and so
    // on. Without tabs it is 0, which avoids dividing by zero.
    float k = n > 0 ? _resetSpan * n / (n * (n + 1) / 2) : 0;
    float f = 1;
    // Works on a copy, because the loop is suspended between objects and a change to
    // _shelfContents would break its iteration.
    std::vector<ShelfContent> tabs = _shelfContents;
    for (auto& tab : tabs) {
        auto& objects = lists[tab.ItemType()];
        for (auto& object : objects) {
            auto controller = tab.ContentController();
            // Tested on every turn, since an object gathered earlier may be destroyed during a
            // pause.
            if (!object || !controller) continue;
            object->SetIsInShelf(true);
            // An object the controller turns down costs no pause, and in single mode the search
            // moves on to the next one.
            if (!controller->ResetObjectAsync(object)) continue;
            if (resetOneItem) {
                // This way out skips the end of the method, so the flag must be cleared here or
                // later resets would be refused.
                _moveInProgress = false;
                co_return;
            }
            co_await engine::Delay(k / f);
            f += 1;
        }
    }
    _moveInProgress = false;
}

}  // namespace shelf
