/*
 * Assembles a complete app tile from plain elements and returns its ShelfItem with the parts wired
 * in. The size alone picks the form, and positions are then worked out from the tile's centre, so
 * the picture is placed first and the texts take the room it leaves. The texts stay blank here;
 * ShelfItem::SetItemInfo fills them and copes with the labels a form leaves out.
 */
#include "services/moreapps/ShelfTile.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

using engine::Ref;
using engine::Vector2;

namespace {

Ref<engine::Label> Text(engine::Transform parent, const std::string& name, Vector2 position, Vector2 size, int fontSize) {
    auto rect = Element(name, parent, position, size);
    return PlainLabel(rect->object(), fontSize);
}

}  // namespace

// Three tile forms: tall (picture over the texts), a row (picture beside a title and the
// button) and wide (picture beside the label, title, description and button).
Ref<ShelfItem> MakeShelfTile(engine::Transform parent, ShelfItem::ItemType type, Vector2 size) {
    const bool big = type == ShelfItem::ItemType::BigBanner;
    const bool tall = size.y > size.x;
    // 700 by 760 is tall, 1038 by 380 and 920 by 338 are wide, and 507 by 210 is a row.
    const bool wide = !tall && size.y >= 300;
    auto rect = Element("ShelfItem", parent, {0, 0}, size);
    rect->object().AddComponent<engine::UiImage>()->SetColor(engine::Color::White());
    auto item = rect->object().AddComponent<ShelfItem>();
    item->SetItemType(type);
    const float w = size.x, h = size.y;
    // For a 507 by 210 row the picture is 170 square and centred at -148.5, which leaves 20 free
    // at the left, top and bottom.
    Vector2 iconAt = tall ? Vector2{0, 120} : Vector2{-w / 2 + h / 2, 0};
    Vector2 iconSize = tall ? Vector2{660, 420} : Vector2{h - 40, h - 40};
    // For 1038 by 380 this gives a picture of 532 by 340 centred at -233, again 20 from the left
    // edge.
    if (wide) iconSize = {h * 1.4f, h - 40}, iconAt = {-w / 2 + iconSize.x / 2 + 20, 0};
    auto icon = Element("Icon", rect->transform(), iconAt, iconSize);
    item->icon = icon->object().AddComponent<engine::UiImage>();
    item->icon->SetRaycastTarget(false);
    // Beside the picture: the middle of what is left of the tile.
    const float textX = tall ? 0.0f : (iconAt.x + iconSize.x / 2 + w / 2) / 2;
    // The room right of the picture less 30, so 15 stays free on each side: 519 + 233 - 266 - 30 =
    // 456 for the 1038 banner, 287 for the 507 row.
    const float textW = tall ? 660.0f : w / 2 - iconAt.x - iconSize.x / 2 - 30;
    Vector2 buttonAt{textX, -h / 2 + 60}, buttonSize{std::min(320.0f, textW), 90};
    if (tall) {
        item->title = Text(rect->transform(), "Title", {0, -140}, {320, 60}, 36);
        buttonAt = {0, -310}, buttonSize = {320, 100};
    } else {
        item->title = Text(rect->transform(), "Title", {textX, wide ? h / 2 - 120 : 50}, {textW, 60}, 36);
    }
    // The row is too low for the default spot: at a height of 210 that button would reach up to 0,
    // into the title.
    if (!tall && !wide) buttonAt = {textX, -50}, buttonSize = {240, 80};
    if (big || wide) {
        // Only a large tile has the featured label; a wide small one keeps an empty reference,
        // which SetItemInfo skips.
        item->featuredText = big ? Text(rect->transform(), "Featured", tall ? Vector2{0, 340} : Vector2{textX, h / 2 - 50},
                                        {400, 60}, 36)
                                 : engine::Ref<engine::Label>();
        item->description = Text(rect->transform(), "Description", tall ? Vector2{0, -210} : Vector2{textX, 0},
                                 {tall ? 660.0f : textW, 80}, 28);
    }
    auto button = Element("GetNow", rect->transform(), buttonAt, buttonSize);
    button->object().AddComponent<engine::UiImage>()->SetColor({0.55f, 0.8f, 0.45f, 1});
    // The caption must be a child of the button, because SetItemInfo looks for its label there.
    Text(button->transform(), "Text", {0, 0}, button->SizeDelta(), 36);
    item->getNowButton = button->object().AddComponent<engine::Button>();
    return item;
}

}  // namespace services
