#include "shelf/TransportInShelf.h"

#include "engine/scene/Reflection.h"
#include "world/Cell.h"

namespace shelf {

ENGINE_REGISTER(TransportInShelf, "Gameplay.UI.BottomShelf.TransportInShelf") {}

void TransportInShelf::Initialize() { _initialized = true; }

engine::Task<> TransportInShelf::SetTransport(bool) { co_return; }

void TransportInShelf::SetDefaultPosition() {}

}  // namespace shelf
