#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"

namespace world {
class Cell;
}

namespace shelf {

// A vehicle's shelf entry. The placed vehicle comes with the vehicles; until then an entry has
// no vehicle in the room and no cell.
class TransportInShelf : public engine::Component {
    ENGINE_REFLECT(TransportInShelf);

public:
    // Once per entry; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    engine::Ref<world::Cell> TransportCellInScene() const { return _transportCell; }
    engine::Task<> SetTransport(bool withAnimation);
    void SetDefaultPosition();

private:
    bool _initialized = false;
    engine::Ref<world::Cell> _transportCell;
};

}  // namespace shelf
