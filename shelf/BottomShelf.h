#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"

namespace world {
class BaseInteractable;
class Level;
}
namespace objects {
class Item;
}

namespace shelf {

// The room's object shelf as the room world sees it: open or closed, its auto-hide countdown,
// and the hand-over of room objects. The tabs and slots come later; until then the shelf holds
// nothing and stays closed unless opened.
class BottomShelf : public engine::Component {
    ENGINE_REFLECT(BottomShelf);

public:
    static constexpr float kHideDelay = 5.0f;

    // Set when a shelf is created and never cleared.
    static engine::Ref<BottomShelf> Instance() { return s_instance; }

    engine::Ref<world::Level> _level;

    bool IsOpened() const { return _isOpened; }
    engine::Event<>& Opened() { return _opened; }
    engine::Event<>& Closed() { return _closed; }

    void Open();
    void ResetTimer() { _timer = kHideDelay; }
    float TimeLeft() const { return _timer; }
    engine::Task<> HideShelf();
    void InitItemInScene(engine::Ref<objects::Item> item);
    void AddItem(engine::Ref<world::BaseInteractable> item);
    int InitializedCount() const { return _initializedCount; }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelInitialized();

    static inline engine::Ref<BottomShelf> s_instance;
    bool _isOpened = false;
    float _timer = kHideDelay;
    int _initializedCount = 0;
    engine::EventToken _levelToken = 0;
    engine::Event<> _opened, _closed;
};

}  // namespace shelf
