/*
 * Holds helpers shared by the tray's code: the record of lists that have auto-scrolled, the test
 * for a finger over the tray, and the return of an item to it. The record is static, so it
 * outlives the rooms and is emptied only by the engine's reset hook or by a caller.
 */
#include "shelf/GameplayExtensions.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "shelf/BottomShelf.h"
#include "world/DragHandler.h"
#include "world/Level.h"

namespace shelf {

namespace {
std::map<int, std::vector<std::string>> s_autoScrollData;
// A reset engine stands for a new run of the game.
const bool kResetHook = [] {
    engine::Engine::AddResetHook([] { s_autoScrollData.clear(); });
    return true;
}();
}  // namespace

std::map<int, std::vector<std::string>>& GameplayExtensions::ShelfAutoScrollData() { return s_autoScrollData; }

bool GameplayExtensions::IsDragOnBottomScreen() {
    auto shelf = BottomShelf::Instance();
    if (!shelf || !shelf->IsOpened()) return false;
    auto camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Vector2 finger = world::DragHandler::Position();
    // Strictly below the line, whereas IsOnBottomScreen also accepts a y of exactly -5.35.
    return camera->ScreenToWorldPoint({finger.x, finger.y, 0}).y < BottomYPosition;
}

void GameplayExtensions::UtilizeShelfItem(engine::Ref<objects::Item> item) {
    if (!item) return;
    if (auto connector = item->GetItemConnector()) connector->SetIsBlock(false);
    item->transform().SetLocalScale({0, 0, 0});
    item->SetIsBlocked(false);
    item->SwitchCollider(true);
    item->object().SetActive(false);
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(item.Get()));
    // Comes last, after the item is unblocked, hidden and off the level's active list.
    item->ApplyToShelf();
}

}  // namespace shelf
