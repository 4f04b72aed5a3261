/*
 * Registers the two sizes that the slot components deriving from this base share.
 */
#include "shelf/ObjectInShelf.h"

#include "engine/scene/Reflection.h"

namespace shelf {

ENGINE_REGISTER(ObjectInShelf, "Gameplay.UI.BottomShelf.ObjectInShelf") {
    t.Field("_parentSize", &ObjectInShelf::_parentSize);
    t.Field("_deltaSize", &ObjectInShelf::_deltaSize);
}

}  // namespace shelf
