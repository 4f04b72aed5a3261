#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "shelf/ObjectInShelf.h"

namespace objects {
class Character;
}

namespace shelf {

class ClickHandler;
class ShadowToggler;

// The slot component of a character: its shadow and save state in the tray, and the drop from
// the upper middle of the screen when it is thrown into the room.
class CharacterInShelf : public ObjectInShelf {
    ENGINE_REFLECT(CharacterInShelf);

public:
    // Where a character in the tray draws.
    static constexpr int kShelfLayer = 1700;

    engine::Ref<objects::Character> _character;
    engine::Ref<ShadowToggler> _shadow;

    void ApplyToShelf() override;
    void DragStarted() override;
    bool MoveToShelf() override;
    void ThrowRandomPlace() override;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Init();
    void OnClicked();
    engine::Task<> FlyToShelf();

    engine::Ref<ClickHandler> _clicker;
    engine::EventToken _clickToken = 0;
    engine::Vector3 _screenCenter;
    bool _moveInProcess = false;
};

}  // namespace shelf
