#pragma once
#include "engine/scene/Reflect.h"
#include "shelf/ItemInShelf.h"

namespace shelf {

// The slot component of clothes. Clothes keep the item's steps in the tray until they have a
// held look of their own; the shadow follows the item's picture meanwhile.
class ClothesInShelf : public ItemInShelf {
    ENGINE_REFLECT(ClothesInShelf);
};

}  // namespace shelf
