/*
 * Sets the sprite's draw order, then tells the listeners, renderer or not.
 */
#include "objects/ItemSprite.h"

namespace objects {

void ItemSprite::ChangeLayer(int layer) {
    if (_spriteRenderer) _spriteRenderer->SetSortingOrder(layer);
    _onChangeLayer.Invoke(layer);
}

}  // namespace objects
