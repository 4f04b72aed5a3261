/*
 * Connects a character to its slot in the tray. Init gathers the character, the slot's tap target
 * and the shadow, and is repeated on entering the tray because the slot rectangle may arrive after
 * creation. Entering shows the shadow and accepts taps, while dragging undoes both. A tap is
 * handed to the character's drag object, and a throw places the character at a fixed screen point
 * and lets it fall.
 */
#include "shelf/CharacterInShelf.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "shelf/ClickHandler.h"
#include "shelf/ShadowToggler.h"

namespace shelf {

ENGINE_REGISTER(CharacterInShelf, "Gameplay.UI.BottomShelf.CharacterInShelf") {
    t.Base<ObjectInShelf>();
    t.Field("_character", &CharacterInShelf::_character);
}

void CharacterInShelf::OnCreate() {
    // Read once at creation: a 1080 by 1920 screen gives x 360 and y about 1371.
    _screenCenter = {static_cast<float>(engine::Screen::Width()) / 3.0f, static_cast<float>(engine::Screen::Height()) / 1.4f, 0};
    Init();
}

void CharacterInShelf::OnDestroy() {
    if (_clicker && _clickToken) _clicker->Clicked().Remove(_clickToken);
    _clickToken = 0;
    _onDestroyItem.Invoke(engine::Ref<ObjectInShelf>(this));
}

void CharacterInShelf::Init() {
    if (!_character) _character = GetComponent<objects::Character>();
    // Runs again on later calls until a tap target is found, and then no more, so the click
    // handler is added once.
    if (!_clicker && Rect) {
        _clicker = Rect->GetComponent<ClickHandler>();
        if (_clicker) _clickToken = _clicker->Clicked().Add([this] { OnClicked(); }, this);
    }
    if (!_shadow) {
        _shadow = GetComponentInChildren<ShadowToggler>(true);
        // Starts at nothing, so that the first ShowShadow grows it.
        if (_shadow) _shadow->transform().SetLocalScale({0, 0, 0});
    }
}

void CharacterInShelf::ApplyToShelf() {
    Init();
    if (_character) _character->ChangeLayerDrag(kShelfLayer);
    if (_shadow) _shadow->ShowShadow();
    if (_character) {
        _character->SaveInShelf();
        _character->TryHideBubble(true);
        _character->PlayIdleAnim();
    }
    if (_clicker) _clicker->ToggleRayCastValue(true);
}

void CharacterInShelf::DragStarted() {
    if (_shadow) _shadow->HideShadow();
    if (_clicker) _clicker->ToggleRayCastValue(false);
}

void CharacterInShelf::OnClicked() {
    if (!_character || !_character->IsInShelf()) return;
    _character->Drag()->Click();
    if (_shadow) _shadow->HideShadow();
}

bool CharacterInShelf::MoveToShelf() {
    if (_moveInProcess || !_character) return false;
    _moveInProcess = true;
    engine::Forget(FlyToShelf());
    return true;
}

engine::Task<> CharacterInShelf::FlyToShelf() {
    auto character = _character;
    co_await character->MoveToShelf();
    // Until the flight ends, further MoveToShelf calls return false.
    _moveInProcess = false;
}

void CharacterInShelf::ThrowRandomPlace() {
    if (!_character) return;
    // Cleared even when the saved state below stops the throw.
    _character->SetIsInShelf(false);
    if (objects::CharacterSave::GetCharacterData(_character->IdForSave).TypeState != objects::TypeSaveStateCharacter::InShelf)
        return;
    if (_shadow) _shadow->HideShadow();
    if (!_character->IsInitialized()) _character->InitializeCharacter();
    auto camera = engine::Camera::Main();
    if (!camera) return;
    engine::Vector3 at = camera->ScreenToWorldPoint(_screenCenter);
    // Replaces the depth that came from the camera conversion.
    at.z = 1;
    _character->transform().SetPosition(at);
    _character->object().SetActive(true);
    _character->CharacterFall(engine::Vector2{0, -1});
}

}  // namespace shelf
