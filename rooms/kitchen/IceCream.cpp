/*
 * Dresses an ice cream with its flavour's head picture and keeps head and background sorted around
 * the item. The machine calls Inicialize on a new copy, while Start subscribes to the item's layer
 * changes.
 */
#include "rooms/kitchen/IceCream.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "rooms/kitchen/IceMashineIDItem.h"

namespace kitchen {

ENGINE_REGISTER(IceMashineIDItem, "Sandbox.Gameplay.Kichen.IceMashineIDItem") { t.Field("_name", &IceMashineIDItem::_name); }

ENGINE_REGISTER(IceCreamItem, "Sandbox.Gameplay.Kichen.IceCreamItem") {
    t.Field("id", &IceCreamItem::id);
    t.Field("sprite", &IceCreamItem::sprite);
    t.Field("position", &IceCreamItem::position);
    t.Field("eventID", &IceCreamItem::eventID);
    t.Field("spriteIcon", &IceCreamItem::spriteIcon);
    t.Field("particleColor", &IceCreamItem::particleColor);
}

ENGINE_REGISTER(IceCream, "Sandbox.Gameplay.Kichen.IceCream") {
    t.Field("_item", &IceCream::_item);
    t.Field("_name", &IceCream::_name);
    t.Field("_headSprite", &IceCream::_headSprite);
    t.Field("_bgSprite", &IceCream::_bgSprite);
}

void IceCream::Start() {
    if (!_item) _item = GetComponent<objects::Item>();
    if (_item) _item->OnChangeLayer().Add([this](int order) { OnLayer(order); }, this);
}

// The head draws just in front of the item and the background just behind: order 10 gives 11 and
// 9.
void IceCream::OnLayer(int order) {
    if (_headSprite) _headSprite->SetSortingOrder(order + 1);
    if (_bgSprite) _bgSprite->SetSortingOrder(order - 1);
}

// May run before Start, so it looks up the item itself. Without a head sprite there is nothing to
// dress and the template's look remains.
void IceCream::Inicialize(std::shared_ptr<engine::Sprite> sprite, float x, float y, std::shared_ptr<engine::Sprite>) {
    if (!_item) _item = GetComponent<objects::Item>();
    if (!_headSprite) return;
    _headSprite->SetSprite(std::move(sprite));
    _headSprite->transform().SetLocalPosition({x, y, 0});
}

}  // namespace kitchen
