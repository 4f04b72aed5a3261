/*
 * Draws an item with a single sprite that may be missing or swapped later. SetSprite passes no
 * order on, so a new renderer keeps its own until the next ChangeLayer.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/IItemVisual.h"

namespace objects {

// An item drawn by one sprite renderer.
class ItemSprite : public IItemVisual {
public:
    ItemSprite() { _onChangeLayer.Add([](int) {}); }
    // Goes through the default constructor, so the event gets its empty listener here too.
    explicit ItemSprite(engine::Ref<engine::SpriteRenderer> renderer) : ItemSprite() { _spriteRenderer = renderer; }

    engine::Event<int>& OnChangeLayer() override { return _onChangeLayer; }
    void ChangeLayer(int layer) override;
    void SetSprite(engine::Ref<engine::SpriteRenderer> renderer) { _spriteRenderer = renderer; }
    engine::Ref<engine::SpriteRenderer> GetSprite() const { return _spriteRenderer; }

private:
    engine::Event<int> _onChangeLayer;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace objects
