/*
 * Narrows the base cell's item check by turning away shelf vehicles first.
 */
#include "world/TransportCell.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "shelf/TransportInShelf.h"

namespace world {

ENGINE_REGISTER(TransportCell, "Sandbox.Gameplay.Transport.TransportCell") { t.Base<Cell>(); }

bool TransportCell::CheckItem(engine::Ref<objects::Item> item) {
    // An empty reference skips this test and is left to the base check.
    if (item && item->GetComponent<shelf::TransportInShelf>()) return false;
    return Cell::CheckItem(item);
}

}  // namespace world
