/*
 * Gives an item its place in the tray: tap target, shadow, slot size, and the ways in and out.
 * Init can run many times and fills in only what is still lacking, because the slot rectangle and
 * the shelf may both appear after the item. The shadow is made by a coroutine that may wait for
 * the shelf, so the other methods check for it before use. Entering the tray or starting a drag
 * also fixes the slot size, once, from the item's picture.
 */
#include "shelf/ItemInShelf.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "shelf/BottomShelf.h"
#include "shelf/ClickHandler.h"
#include "shelf/ShadowToggler.h"
#include "world/ItemController.h"
#include "world/PoofEffect.h"

namespace shelf {

ENGINE_REGISTER(ItemInShelf, "Gameplay.UI.BottomShelf.ItemInShelf") {
    t.Base<ObjectInShelf>();
    t.Field("_item", &ItemInShelf::_item);
    t.Field("_shadowToggler", &ItemInShelf::_shadowToggler);
}

void ItemInShelf::OnCreate() { Init(); }

void ItemInShelf::OnDestroy() {
    if (_clicker && _clickToken) _clicker->Clicked().Remove(_clickToken);
    _clickToken = 0;
    _onDestroyItem.Invoke(engine::Ref<ObjectInShelf>(this));
}

void ItemInShelf::Init() {
    if (!_item) _item = GetComponent<objects::Item>();
    if (!_clicker && Rect) {
        _clicker = Rect->GetComponent<ClickHandler>();
        // A slot without a tap target gets one, so _clicker is ready for the subscription below.
        if (!_clicker) _clicker = Rect->object().AddComponent<ClickHandler>();
        _clickToken = _clicker->Clicked().Add([this] { OnClicked(); }, this);
    }
    // The pending flag stops a second call, such as one from ApplyToShelf, from making another
    // shadow while the first setup still waits.
    if (!_shadowToggler && !_shadowPending) engine::Forget(SetupShadow());
}

engine::Task<> ItemInShelf::SetupShadow() {
    _shadowPending = true;
    auto own = GetComponentInChildren<ShadowToggler>(true);
    // Only a direct child counts; a shadow found deeper may belong to an object nested in this
    // one.
    if (own && own->transform().Parent() == transform()) {
        _shadowToggler = own;
    } else {
        float waited = 0;
        // Adds up frame times, so the wait lasts about one second at any frame rate.
        while (!BottomShelf::Instance() && waited < kShadowWait) {
            co_await engine::NextFrame();
            waited += engine::Time::DeltaTime();
        }
        auto shelf = BottomShelf::Instance();
        auto shadowTemplate = shelf ? shelf->GetShadowByType() : engine::Ref<ShadowToggler>();
        if (!shelf) engine::Log::Error("ItemInShelf: no shelf within 1 s, " + object().Name() + " has no shadow");
        if (!shadowTemplate) {
            // With the flag cleared and no shadow set, the next Init tries again.
            _shadowPending = false;
            co_return;
        }
        engine::Object copy = engine::Templates::Instantiate(shadowTemplate->object());
        copy.SetActive(true);
        copy.transform().SetParent(transform(), false);
        _shadowToggler = copy.GetComponent<ShadowToggler>();
        if (!_shadowToggler) {
            _shadowPending = false;
            co_return;
        }
        engine::Vector3 scale = copy.transform().LocalScale();
        auto renderer = _shadowToggler->Renderer();
        auto sprite = renderer ? renderer->GetSprite() : nullptr;
        float width = sprite ? sprite->Size().x : 0;
        // Makes the shadow as wide as the item's picture: a template sprite 4 wide with scale 1
        // under a picture 2 wide gets 2 / 4 * 1 = 0.5. Height is left alone, and a sprite of no
        // width skips the division.
        if (width > 0) scale.x = GetShadowScaleFactor() / width * scale.x;
        copy.transform().SetLocalScale(scale);
        engine::Vector3 local = copy.transform().LocalPosition();
        // Centres the shadow sideways and keeps the height and depth set in the template.
        copy.transform().SetLocalPosition({0, local.y, local.z});
    }
    _shadowPending = false;
    // Must run before the scale goes to zero, because the toggler takes the current scale as its
    // full size.
    _shadowToggler->Init(_item ? _item->ItemType() : ShelfItemType::Item);
    _shadowToggler->transform().SetLocalScale({0, 0, 0});
    // The item entered the tray while its shadow was being made.
    if (_item && _item->IsInShelf()) _shadowToggler->ShowShadow();
}

void ItemInShelf::ApplyToShelf() {
    Init();
    if (!_item) return;
    _item->SetShelfLayer();
    _item->GetItemSave()->SaveInShelf();
    if (_shadowToggler) _shadowToggler->ShowShadow();
    _item->FromShelf = true;
    if (_clicker) _clicker->ToggleRayCastValue(true);
    SyncSizeAndPosition();
}

void ItemInShelf::SyncSizeAndPosition() {
    // The size is worked out once; without an item, picture or rectangle the flag stays false, so
    // a later call can still do it.
    if (_sizeConfigured || !_item || !Rect) return;
    auto sprite = _item->GetSprite();
    if (!sprite) return;
    auto image = Rect->GetComponent<engine::UiImage>();
    if (image) {
        image->SetSprite(sprite);
        image->SetNativeSize();
    }
    // After SetNativeSize the rectangle holds the picture's own size; without an image the
    // sprite's rectangle stands in.
    engine::Vector2 size = image ? Rect->SizeDelta() : engine::Vector2{sprite->GetRect().width, sprite->GetRect().height};
    float w = size.x, h = size.y;
    // Tall pictures are shrunk to the slot height in proportion: 300 by 430 becomes 150 by 215,
    // and the margin makes the slot 250 wide. A picture of 150 by 100 keeps its size and gets a
    // slot of 250 by 100.
    _parentSize = h > kSlotHeight ? engine::Vector2{w / h * kSlotHeight + kSlotMargin, kSlotHeight} : engine::Vector2{w + kSlotMargin, h};
    _sizeConfigured = true;
}

void ItemInShelf::DragStarted() {
    if (_shadowToggler) _shadowToggler->HideShadow();
    SyncSizeAndPosition();
    if (_clicker) _clicker->ToggleRayCastValue(false);
}

void ItemInShelf::OnClicked() {
    if (_item && _item->IsInShelf()) _item->Drag()->Click();
}

bool ItemInShelf::MoveToShelf() {
    // False means that nothing was started, either because a flight is under way or because there
    // is no item.
    if (_moveInProcess || !_item) return false;
    _moveInProcess = true;
    engine::Forget(FlyToShelf());
    return true;
}

engine::Task<> ItemInShelf::FlyToShelf() {
    auto item = _item;
    co_await item->MoveToShelfAsync();
    _moveInProcess = false;
}

void ItemInShelf::ThrowRandomPlace() {
    // An item already in the room is left where it is.
    if (!_item || !_item->IsInShelf()) return;
    if (_shadowToggler) _shadowToggler->HideShadow();
    auto camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("Camera is missing");
        return;
    }
    _item->FromShelf = false;
    _item->SetIsInShelf(false);
    _item->object().SetActive(true);
    // A third of the way across the screen and halfway up.
    engine::Vector3 at = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()) / 3.0f, static_cast<float>(engine::Screen::Height()) * 0.5f, 0});
    at.z = 1;
    _item->transform().SetPosition(at);
    if (auto items = world::ItemController::Instance())
        if (auto poof = items->GetPoofEffect()) poof->transform().SetPosition({at.x, at.y - 3.2f, at.z});
    // The item grows from nothing for half a second and is thrown only once it has its full size.
    _item->transform().SetLocalScale({0, 0, 0});
    // The callback holds its own reference and checks it, as the item may be gone before the tween
    // ends.
    auto item = _item;
    engine::Tweens::Scale(_item->transform(), engine::Vector3{1, 1, 1}, 0.5f).OnComplete([item] {
        if (item) item->ThrowAway(0.3f, objects::TypeForceDirection::Left, true);
    });
}

// Returns a width, not a ratio; SetupShadow divides it by the sprite's width. Without a picture it
// is 0, which flattens the shadow to nothing.
float ItemInShelf::GetShadowScaleFactor() {
    auto sprite = _item ? _item->GetSprite() : nullptr;
    return sprite ? sprite->Size().x : 0;
}

}  // namespace shelf
