/*
 * Applies one item order to several renderers, using saved starting orders matched to them by
 * index.
 */
#include "objects/ItemMultiSprite.h"

namespace objects {

void ItemMultiSprite::ChangeLayer(int layer) {
    if (!_initialOrder) SaveInitialOrder();
    for (size_t i = 0; i < _spriteRenderer.size(); ++i) {
        if (!_spriteRenderer[i]) continue;
        // Saved orders 0 and 2 with layer 10 give 10 and 12; adding to the saved value keeps
        // repeated calls from accumulating.
        _spriteRenderer[i]->SetSortingOrder(_appendOrder ? layer + (*_initialOrder)[i] : layer);
    }
    _onChangeLayer.Invoke(layer);
}

void ItemMultiSprite::SaveInitialOrder() {
    std::vector<int> orders;
    orders.reserve(_spriteRenderer.size());
    // A null renderer still fills a slot, keeping indexes aligned.
    for (const auto& renderer : _spriteRenderer) orders.push_back(renderer ? renderer->SortingOrder() : 0);
    _initialOrder = std::move(orders);
}

void ItemMultiSprite::SetSprite(std::vector<engine::Ref<engine::SpriteRenderer>> renderers) {
    _spriteRenderer = std::move(renderers);
    SaveInitialOrder();
}

}  // namespace objects
