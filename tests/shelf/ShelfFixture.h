#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "shelf/ShelfContentController.h"
#include "shelf/ShelfItemInteractor.h"
#include "shelf/ShelfParent.h"
#include "world/Level.h"

// An authored room at 2340x1080 with its shelf, preferences in a folder of the test's own.
class ShelfTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<engine::Harness>();
        dir_ = std::filesystem::temp_directory_path() / ("shelf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::SetFilePath(dir_ / "prefs.json");
        engine::Screen::SetSize(2340, 1080);
        engine::Engine::RunStartupHooks();
    }
    void TearDown() override {
        harness_.reset();
        std::filesystem::remove_all(dir_);
    }

    engine::Harness& H() { return *harness_; }
    // Set before Enter: the room's cast belongs to the shelf's set, as authored.
    bool castInShelf_ = false;

    // Loads the room and lets a first-visit opening finish its slide.
    void Enter(const std::string& room = "Kitchen") {
        ASSERT_TRUE(H().LoadScene(room));
        H().Step();
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
        ASSERT_TRUE(Shelf());
        // The item tests count objects: the room's cast stays out of the shelf's set unless asked.
        if (!castInShelf_)
            for (const auto& character : world::Level::Instance()->Characters())
                if (character) character->IsShelfCharacter = false;
        H().StepSeconds(0.5f);
    }
    // A room seen before: the tray stays closed.
    void EnterSeen(const std::string& room = "Kitchen") {
        engine::Preferences::SetInt(shelf::BottomShelf::FirstOpenKey(SceneIdOf(room)), 1);
        Enter(room);
    }
    static int SceneIdOf(const std::string& room) {
        if (room == "Kitchen") return 4000;
        if (room == "Lobby") return 1000;
        return -1;
    }

    static engine::Ref<shelf::BottomShelf> Shelf() { return shelf::BottomShelf::Instance(); }
    static const shelf::ShelfContent& Tab(shelf::ShelfItemType type) {
        for (const auto& tab : Shelf()->_shelfContents)
            if (tab.ItemType() == type) return tab;
        static shelf::ShelfContent none;
        return none;
    }
    static engine::Ref<shelf::ShelfContentController> Row(shelf::ShelfItemType type = shelf::ShelfItemType::Item) {
        return Tab(type).ContentController();
    }
    // The room's shelf items, in list order.
    static std::vector<engine::Ref<objects::Item>> ShelfItems() {
        std::vector<engine::Ref<objects::Item>> items;
        for (const auto& item : world::Level::Instance()->Items())
            if (item && item->IsShelfItem) items.push_back(item);
        return items;
    }
    // Names of the objects in the item row, in display order, only those lying in the tray.
    static std::vector<std::string> RowOrder() {
        std::vector<std::string> names;
        for (const auto& parent : Row()->Interactor()->Parents())
            if (parent && parent->Interactable && parent->Interactable->IsInShelf()) names.push_back(parent->Interactable->object().Name());
        return names;
    }

    void OpenItemsTab() {
        if (!Shelf()->IsOpened()) {
            Shelf()->Open();
            H().StepSeconds(0.5f);
        }
        Shelf()->SelectContent(Tab(shelf::ShelfItemType::Item));
        H().StepSeconds(0.5f);
    }

    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static engine::Vector2 ScreenOf(engine::Object o) { return ScreenOf(o.transform().Position()); }
    static engine::Vector2 ScreenOf(engine::Ref<engine::RectTransform> rect) {
        engine::Rect r = rect->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static engine::Vector2 WorldToScreen(float x, float y) { return ScreenOf(engine::Vector3{x, y, 0}); }

    // Moves a finger in steps of one frame each.
    void Slide(int finger, engine::Vector2 from, engine::Vector2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            H().TouchMove(finger, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            H().Step();
        }
    }

private:
    std::unique_ptr<engine::Harness> harness_;
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};
