#include "shelf/ObjectInShelf.h"

#include "engine/scene/Reflection.h"

namespace shelf {

ENGINE_REGISTER(ObjectInShelf, "Gameplay.UI.BottomShelf.ObjectInShelf") {}

}  // namespace shelf
