#pragma once
#include <memory>

#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "frame/scenes/IDisposableObjectOnScene.h"
#include "shelf/ItemInShelf.h"
#include "world/ICustomDragHandler.h"

namespace frame {
class ISceneLifeTimeController;
}
namespace world {
class Cell;
}

namespace shelf {

class ShelfItemTransport;

// A vehicle's shelf entry. In the room it never stays a loose item: dropped or thrown out of the
// tray it grows, slides onto the floor line and gives way to its placed vehicle, which a pull up
// or down with the tray open turns back into this entry under the same finger.
class TransportInShelf : public ItemInShelf, public frame::IDisposableObjectOnScene {
    ENGINE_REFLECT(TransportInShelf);

public:
    static constexpr float kPlaceDuration = 0.2f;

    engine::TemplateRef _itemTransport;
    engine::Ref<ShelfItemTransport> _createdTransport;

    // Once per entry; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // The placed vehicle exists and stands in the room.
    bool TransportInScene() const;
    engine::Ref<world::Cell> TransportCellInScene() const;
    engine::Ref<ShelfItemTransport> CreatedTransport() const { return _createdTransport; }
    // Puts the vehicle on the floor line below where the entry is; nothing while it lies in the tray.
    engine::Task<> SetTransport(bool withAnimation);
    void SetDefaultPosition();

    void ApplyToShelf() override;
    bool MoveToShelf() override;
    void ThrowRandomPlace() override;
    engine::Task<> DisposeAsync() override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnDrop(world::ICustomDragHandler& handler);
    void OnPullOut();
    void CancelPlacement();
    void HideShelfItem();
    engine::Vector3 FloorTarget() const;

    std::shared_ptr<frame::ISceneLifeTimeController> _sceneLifeTimeController;
    bool _isInitialized = false;
    engine::CancellationTokenSource _tokenSource;
    bool _hasTokenSource = false;
    engine::Sequence _throwSequence;
    engine::Ref<world::ICustomDragHandler> _dragHandler;
    engine::EventToken _dropToken = 0;
    engine::EventToken _pullOutToken = 0;
};

}  // namespace shelf
