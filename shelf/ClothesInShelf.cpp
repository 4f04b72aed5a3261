/*
 * Registers the clothes slot, which adds nothing to its base.
 */
#include "shelf/ClothesInShelf.h"

#include "engine/scene/Reflection.h"

namespace shelf {

ENGINE_REGISTER(ClothesInShelf, "Gameplay.UI.BottomShelf.ClothesInShelf") { t.Base<ItemInShelf>(); }

}  // namespace shelf
