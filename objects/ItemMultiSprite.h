#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/IItemVisual.h"

namespace objects {

// An item drawn by several sprite renderers. With _appendOrder they keep the order they had
// relative to each other; without it they all take the item's order.
class ItemMultiSprite : public IItemVisual {
public:
    ItemMultiSprite() { _onChangeLayer.Add([](int) {}); }
    ItemMultiSprite(std::vector<engine::Ref<engine::SpriteRenderer>> renderers, bool appendOrder)
        : ItemMultiSprite() {
        _spriteRenderer = std::move(renderers);
        _appendOrder = appendOrder;
    }

    engine::Event<int>& OnChangeLayer() override { return _onChangeLayer; }
    void ChangeLayer(int layer) override;
    void SaveInitialOrder();
    // Replaces the renderers and takes their orders afresh.
    void SetSprite(std::vector<engine::Ref<engine::SpriteRenderer>> renderers);
    const std::vector<engine::Ref<engine::SpriteRenderer>>& GetSprites() const { return _spriteRenderer; }

private:
    engine::Event<int> _onChangeLayer;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderer;
    bool _appendOrder = false;
    std::optional<std::vector<int>> _initialOrder;
};

}  // namespace objects
