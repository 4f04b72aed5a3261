#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "objects/IItemVisual.h"

namespace objects {

// The visual an item's object is drawn with: its skeleton animation when it has one (on itself
// or below), else its own sprite renderer or the first one below it. Items drawn by several
// sprites are given an ItemMultiSprite by the code that builds them.
std::unique_ptr<IItemVisual> ChooseItemVisual(engine::Object item);
// A skeleton is drawn one order above what the item asks, so its parts stay over the item's own.
int VisualLayer(const IItemVisual& visual, int layer);

}  // namespace objects
