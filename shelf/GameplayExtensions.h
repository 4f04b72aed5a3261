#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace objects {
class Item;
}

namespace shelf {

// The band of the screen at or below the shelf line belongs to the object shelf.
class GameplayExtensions {
public:
    static constexpr float BottomYPosition = -5.35f;

    static bool IsOnBottomScreen(engine::Transform item) { return item && item.Position().y <= BottomYPosition; }
    // The current drag's finger is below the line while the shelf is open; false without a shelf.
    static bool IsDragOnBottomScreen();
    // A bin swallowed a shelf item: it goes back to the tray.
    static void UtilizeShelfItem(engine::Ref<objects::Item> item);

    template <typename T>
    static void Move(std::vector<T>& list, int oldIndex, int newIndex) {
        if (oldIndex < 0 || oldIndex >= static_cast<int>(list.size())) return;
        T element = list[static_cast<size_t>(oldIndex)];
        list.erase(list.begin() + oldIndex);
        int at = oldIndex < newIndex ? newIndex - 1 : newIndex;
        at = std::max(0, std::min(at, static_cast<int>(list.size())));
        list.insert(list.begin() + at, element);
    }

    // Per room (its save base), the tab lists that have auto-scrolled in this run.
    static std::map<int, std::vector<std::string>>& ShelfAutoScrollData();
};

}  // namespace shelf
