#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/scenes/Room.h"

namespace frame::MainMenu {

// A room's window in the house front: a tap (not a drag) opens the room through the scenes
// manager. Characters shown in the window take the back order of its mask.
class Window : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IDragHandler,
               public engine::IPointerClickHandler {
    ENGINE_REFLECT(Window);

public:
    engine::Ref<engine::SpriteMask> _charMask;
    Room _room = Room::Kitchen;

    bool IsOpened() const { return _isOpened; }
    frame::Room GetRoom() const { return _room; }
    // The sorting order of characters shown in this window.
    int OrderInLayer() const { return _charMask ? _charMask->BackSortingOrder() : 0; }

    void Open();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;

    void Start() override;

private:
    bool _isOpened = false;
    bool _isDrag = false;
    std::shared_ptr<IScenesManager> _scenesManager;
};

}  // namespace frame::MainMenu
