#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "services/moreapps/ShelfItem.h"

namespace services {

// A code-built more-apps tile of that size under parent: its shape follows the size (taller
// than wide, a short row, or a wide banner).
engine::Ref<ShelfItem> MakeShelfTile(engine::Transform parent, ShelfItem::ItemType type, engine::Vector2 size);

}  // namespace services
